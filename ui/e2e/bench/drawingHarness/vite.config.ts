import { readFile } from 'node:fs/promises';
import path from 'node:path';
import react from '@vitejs/plugin-react';
import { defineConfig, type Plugin } from 'vite';
import { drawingFontFallbackPlugin, drawingFontsPlugin } from '../../../vite.config.ts';
import { benchHarnessConfig, harnessOutDir } from '../harnessConfig';
import { SCENE_FILE } from './sceneFile';

/**
 * The scene file sent as it lies on disk, read afresh for every request. The preview server would
 * compress it on the fly, and compressing megabytes is work the host's replies to the board never
 * do, so the reference would pay for what the board does not.
 */
function plainSceneFilePlugin(): Plugin {
  return {
    name: 'noctavo-bench-plain-scene-file',
    configurePreviewServer(server) {
      server.middlewares.use(`/${SCENE_FILE}`, (_request, response, next) => {
        readFile(path.join(harnessOutDir('drawing'), SCENE_FILE)).then((bytes) => {
          response.setHeader('Content-Type', 'application/json; charset=utf-8');
          response.setHeader('Cache-Control', 'no-store');
          response.end(bytes);
        }, next);
      });
    },
  };
}

/** The drawing component alone, with the app's fonts. */
export default defineConfig(
  benchHarnessConfig('drawing', new URL('.', import.meta.url), {
    plugins: [react(), drawingFontsPlugin(), drawingFontFallbackPlugin(), plainSceneFilePlugin()],
    build: { assetsInlineLimit: 0 },
  }),
);
