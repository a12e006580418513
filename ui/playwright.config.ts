import { defineConfig } from '@playwright/test';

// Overridable so that two runs on one machine do not fight over the harness server's port.
const HARNESS_PORT = Number(process.env.NOCTAVO_HARNESS_PORT ?? 5199);
const HARNESS_URL = `http://127.0.0.1:${HARNESS_PORT}`;

export default defineConfig({
  testDir: 'e2e',
  // Kept apart from test-results/ itself, which Playwright empties and the Vitest report shares.
  outputDir: 'test-results/playwright-artifacts',
  reporter: [['list'], ['json', { outputFile: 'test-results/playwright.json' }]],
  forbidOnly: true,
  workers: 1,
  timeout: 30_000,
  projects: [
    // Each test starts its own noctavo-dev with the interface it embeds.
    { name: 'app', testIgnore: 'harness/**' },
    // Components the app cannot reach yet, on a page of their own.
    { name: 'harness', testMatch: 'harness/**/*.spec.ts', use: { baseURL: HARNESS_URL } },
  ],
  webServer: {
    command: `npx vite --config e2e/harness/vite.config.ts --host 127.0.0.1 --port ${HARNESS_PORT} --strictPort${process.env.NOCTAVO_HARNESS_PORT ? ' --bypass-lock' : ''}`,
    url: HARNESS_URL,
    reuseExistingServer: false,
    stdout: 'ignore',
    stderr: 'pipe',
  },
  use: {
    browserName: 'chromium',
    headless: true,
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
});
