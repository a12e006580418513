import { fileURLToPath } from 'node:url';
import { defineConfig } from '@playwright/test';
import base from '../../playwright.config';

const UI_DIR = fileURLToPath(new URL('../..', import.meta.url));
// Overridable so that two runs on one machine do not fight over the port.
export const DIAGRAM_HARNESS_PORT = Number(process.env.NOCTAVO_DIAGRAM_BENCH_PORT ?? 5197);
const HARNESS = 'e2e/bench/diagramHarness/vite.config.ts';

// Figures, not checks: run by `npm run bench:diagram`. It needs noctavo-dev and the layout module
// alone, built for production and served on a port of its own.
export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: 'diagramBoard.perf.ts',
  outputDir: `${UI_DIR}test-results/bench-artifacts`,
  reporter: 'list',
  timeout: 600_000,
  projects: [{ name: 'bench' }],
  webServer: {
    command: `npx vite build --config ${HARNESS} --logLevel warn && npx vite preview --config ${HARNESS} --host 127.0.0.1 --port ${String(DIAGRAM_HARNESS_PORT)} --strictPort`,
    cwd: UI_DIR,
    url: `http://127.0.0.1:${String(DIAGRAM_HARNESS_PORT)}`,
    reuseExistingServer: false,
    timeout: 180_000,
    stdout: 'ignore',
    stderr: 'pipe',
  },
});
