import react from '@vitejs/plugin-react';
import { createReadStream, readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig, type Plugin } from 'vite';
import { DRAWING_ASSET_FOLDER } from './boards/drawing/drawingAssetFolder.ts';
import { contentSecurityPolicyPlugin } from './tooling/contentSecurityPolicy.ts';
import { licenceListPlugin } from './tooling/licenceList.ts';
import { modulePreloadScriptsPlugin } from './tooling/modulePreloadScripts.ts';

const DRAWING_FONTS = fileURLToPath(
  new URL('./node_modules/@excalidraw/excalidraw/dist/prod/fonts', import.meta.url),
);

function filesUnder(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesUnder(path.join(dir, entry.name)) : [path.join(dir, entry.name)],
  );
}

/**
 * The drawing component loads its fonts by address at run time, from "fonts" under its asset
 * folder, and would go to the network for any it cannot find there; they are shipped with the
 * interface instead, one folder per family as the package keeps them.
 */
export function drawingFontsPlugin(): Plugin {
  const prefix = `/${DRAWING_ASSET_FOLDER}/fonts/`;
  return {
    name: 'noctavo:drawing-fonts',
    buildStart() {
      if (this.meta.watchMode) return;
      for (const file of filesUnder(DRAWING_FONTS)) {
        this.emitFile({
          type: 'asset',
          fileName: `${DRAWING_ASSET_FOLDER}/fonts/${path.relative(DRAWING_FONTS, file).split(path.sep).join('/')}`,
          // The licence list names each font family by the folder its files come from.
          originalFileName: file,
          source: readFileSync(file),
        });
      }
    },
    configureServer(server) {
      server.middlewares.use((request, response, next) => {
        const pathname = decodeURIComponent((request.url ?? '').split('?')[0] ?? '');
        const file = path.join(DRAWING_FONTS, pathname.slice(prefix.length));
        if (!pathname.startsWith(prefix) || !file.startsWith(DRAWING_FONTS + path.sep)) {
          next();
          return;
        }
        if (!statSync(file, { throwIfNoEntry: false })?.isFile()) {
          next();
          return;
        }
        response.setHeader('Content-Type', 'font/woff2');
        createReadStream(file).pipe(response);
      });
    },
  };
}

/** The address the component adds after ours for every font, in case ours does not answer. */
const FONT_FALLBACK = /`https:\/\/esm\.sh\/\$\{[^`]*`[^`]*`[^}]*\}\/dist\/prod\/`/;

/**
 * The component lists a public network address as the last source of each font. Chromium checks
 * every source of a font against the page's policy as soon as the font is declared, so the mere
 * listing of a source the policy forbids reports a violation; the fallback is pointed at our own
 * folder instead.
 */
export function drawingFontFallbackPlugin(): Plugin {
  return {
    name: 'noctavo:drawing-font-fallback',
    apply: 'build',
    transform(code, id) {
      if (!id.includes('/@excalidraw/excalidraw/dist/') || !code.includes('ASSETS_FALLBACK_URL')) return null;
      if (!FONT_FALLBACK.test(code)) {
        throw new Error(`the drawing component's font fallback is no longer where it was: ${id}`);
      }
      const own = `new URL(${JSON.stringify(`/${DRAWING_ASSET_FOLDER}/`)}, window.location.href).href`;
      return { code: code.replace(FONT_FALLBACK, own), map: null };
    },
  };
}

export default defineConfig({
  // Both the app scheme and the dev server serve the files at the origin's root.
  base: '/',
  publicDir: 'assets/public',
  plugins: [
    react(),
    contentSecurityPolicyPlugin(),
    modulePreloadScriptsPlugin(),
    drawingFontsPlugin(),
    drawingFontFallbackPlugin(),
    licenceListPlugin(),
  ],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // Both web views support modulepreload; the polyfill would only add a script to allow.
    modulePreload: { polyfill: false },
    // Inlined assets would arrive as data: URLs that the policy does not allow for every kind.
    assetsInlineLimit: 0,
    // One character beyond Latin-1 (the interface's Russian texts) makes the web view hold a
    // whole script's text in two bytes a character and read it through its slower lexer; with
    // those characters escaped the texts are the same and the scripts stay one byte a character.
    rolldownOptions: { output: { charset: 'ascii' } },
  },
});
