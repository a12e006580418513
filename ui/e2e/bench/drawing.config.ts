import { fileURLToPath } from 'node:url';
import { defineConfig } from '@playwright/test';
import base from '../../playwright.config';

const UI_DIR = fileURLToPath(new URL('../..', import.meta.url));
export const DRAWING_HARNESS_PORT = 5198;
const HARNESS = 'e2e/bench/drawingHarness/vite.config.ts';

// Figures, not checks: run by `npm run bench:drawing`. It needs noctavo-dev and the component
// alone, built for production and served on a port of its own.
export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: 'drawingBoard.perf.ts',
  outputDir: `${UI_DIR}test-results/bench-artifacts`,
  reporter: 'list',
  timeout: 600_000,
  projects: [{ name: 'bench' }],
  webServer: {
    command: `npx vite build --config ${HARNESS} --logLevel warn && npx vite preview --config ${HARNESS} --host 127.0.0.1 --port ${String(DRAWING_HARNESS_PORT)} --strictPort`,
    cwd: UI_DIR,
    url: `http://127.0.0.1:${String(DRAWING_HARNESS_PORT)}`,
    reuseExistingServer: false,
    timeout: 180_000,
    stdout: 'ignore',
    stderr: 'pipe',
  },
});
