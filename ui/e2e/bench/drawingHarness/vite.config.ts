import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import { drawingFontFallbackPlugin, drawingFontsPlugin } from '../../../vite.config.ts';

const HARNESS_DIR = fileURLToPath(new URL('.', import.meta.url));
const UI_DIR = fileURLToPath(new URL('../../..', import.meta.url));

/** The drawing component alone, built for production like the app; never part of the product. */
export default defineConfig({
  root: HARNESS_DIR,
  base: '/',
  publicDir: false,
  cacheDir: `${UI_DIR}node_modules/.vite-drawing-bench`,
  plugins: [react(), drawingFontsPlugin(), drawingFontFallbackPlugin()],
  build: {
    outDir: `${UI_DIR}test-results/drawing-bench-harness`,
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
  },
  clearScreen: false,
});
