import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

const UI_DIR = fileURLToPath(new URL('../..', import.meta.url));

// The real window, driven by WebKitWebDriver; run by ./test apart from the unit and data tests.
export default defineConfig({
  root: UI_DIR,
  test: {
    name: 'window',
    environment: 'node',
    include: ['e2e/window/**/*.window.ts'],
    globalSetup: ['e2e/window/globalSetup.ts'],
    // One window at a time: WebKit's processes fill both cores of a small machine.
    fileParallelism: false,
    testTimeout: 120_000,
    hookTimeout: 60_000,
    reporters: ['default', 'json'],
    outputFile: { json: 'test-results/window.json' },
  },
});
