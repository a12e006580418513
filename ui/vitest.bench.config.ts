import { defineConfig } from 'vitest/config';

// Kept apart from `vitest.config.ts`: the benchmark seeds ten thousand notes and prints figures,
// which `npm run test:unit` has no business doing.
export default defineConfig({
  test: {
    name: 'bench',
    environment: 'node',
    include: ['bench/**/*.bench.ts'],
    onConsoleLog: (log) => !log.startsWith('notes-reload '),
    testTimeout: 600_000,
    hookTimeout: 60_000,
  },
});
