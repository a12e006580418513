import { fileURLToPath } from 'node:url';
import { defineConfig } from '@playwright/test';
import base from '../../playwright.config';

const UI_DIR = fileURLToPath(new URL('../..', import.meta.url));

// Figures, not checks: kept out of `npm run test:e2e` and run by `npm run bench:editor`.
export default defineConfig({
  ...base,
  testDir: '.',
  testMatch: '*.bench.ts',
  outputDir: `${UI_DIR}test-results/bench-artifacts`,
  reporter: 'list',
  timeout: 300_000,
  projects: [
    { name: 'bench', use: { baseURL: base.projects?.find((p) => p.name === 'harness')?.use?.baseURL } },
  ],
  webServer:
    base.webServer && !Array.isArray(base.webServer) ? { ...base.webServer, cwd: UI_DIR } : base.webServer,
});
