import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { drawingFontFallbackPlugin, drawingFontsPlugin } from '../../../vite.config.ts';
import { benchHarnessConfig } from '../harnessConfig';

/** The drawing component alone, with the app's fonts. */
export default defineConfig(
  benchHarnessConfig('drawing', new URL('.', import.meta.url), {
    plugins: [react(), drawingFontsPlugin(), drawingFontFallbackPlugin()],
    build: { assetsInlineLimit: 0 },
  }),
);
