import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

const UI_DIR = fileURLToPath(new URL('../..', import.meta.url));

// Figures, not checks: the drawing benchmark in the engine users run, by `npm run bench:drawing`
// after its Chromium half. Needs the built app, WebKitWebDriver and WebKitGTK's MiniBrowser.
export default defineConfig({
  root: UI_DIR,
  test: {
    name: 'drawing-window-bench',
    environment: 'node',
    include: ['e2e/bench/drawingWindow.perf.ts'],
    globalSetup: ['e2e/window/globalSetup.ts', 'e2e/bench/drawingHarness/serveHarness.ts'],
    testTimeout: 600_000,
    hookTimeout: 300_000,
  },
});
