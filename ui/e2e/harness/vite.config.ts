import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';

const HARNESS_DIR = fileURLToPath(new URL('.', import.meta.url));
const UI_DIR = fileURLToPath(new URL('../..', import.meta.url));

/** Serves the component pages for the browser tests; never part of the product build. */
export default defineConfig({
  root: HARNESS_DIR,
  publicDir: false,
  // Apart from the app's own dev-server cache, which another server may be rewriting at the same time.
  cacheDir: `${UI_DIR}node_modules/.vite-harness`,
  plugins: [react()],
  server: { fs: { allow: [UI_DIR] } },
  clearScreen: false,
});
