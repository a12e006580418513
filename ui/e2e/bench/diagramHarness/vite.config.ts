import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

const HARNESS_DIR = fileURLToPath(new URL('.', import.meta.url));
const UI_DIR = fileURLToPath(new URL('../../..', import.meta.url));

/** The chart's layout module alone, built for production like the app; never part of the product. */
export default defineConfig({
  root: HARNESS_DIR,
  base: '/',
  publicDir: false,
  cacheDir: `${UI_DIR}node_modules/.vite-diagram-bench`,
  build: {
    outDir: `${UI_DIR}test-results/diagram-bench-harness`,
    emptyOutDir: true,
    modulePreload: { polyfill: false },
  },
  clearScreen: false,
});
