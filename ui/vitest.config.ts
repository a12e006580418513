import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    reporters: ['default', 'json'],
    // Every store reload prints its time for the window benchmark; in tests it is only noise.
    onConsoleLog: (log) => !log.startsWith('notes-reload '),
    outputFile: { json: 'test-results/vitest.json' },
    projects: [
      {
        extends: true,
        test: {
          name: 'unit',
          environment: 'node',
          include: ['**/*.test.{ts,tsx}'],
          exclude: ['**/*.host.test.ts', 'node_modules/**', 'e2e/**', 'dist/**'],
        },
      },
      {
        extends: true,
        test: {
          name: 'host',
          environment: 'node',
          include: ['**/*.host.test.ts'],
          exclude: ['node_modules/**', 'dist/**'],
          globalSetup: ['testing/hostGlobalSetup.ts'],
          setupFiles: ['testing/hostSetup.ts'],
          testTimeout: 20_000,
          hookTimeout: 30_000,
        },
      },
    ],
  },
});
