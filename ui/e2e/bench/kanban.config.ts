import { fileURLToPath } from 'node:url';
import { defineConfig } from '@playwright/test';
import base from '../../playwright.config';

const UI_DIR = fileURLToPath(new URL('../..', import.meta.url));

// Figures, not checks: run by `npm run bench:kanban`. It needs only noctavo-dev, not the harness.
export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: 'kanbanBoard.perf.ts',
  outputDir: `${UI_DIR}test-results/bench-artifacts`,
  reporter: 'list',
  timeout: 600_000,
  projects: [{ name: 'bench' }],
  webServer: undefined,
});
