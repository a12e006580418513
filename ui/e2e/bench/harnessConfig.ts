import { fileURLToPath } from 'node:url';
import { mergeConfig, type UserConfig } from 'vite';

const UI_DIR = fileURLToPath(new URL('../..', import.meta.url));

/** Where a harness's page is built to, and served from by `vite preview`. */
export function harnessOutDir(name: string): string {
  return `${UI_DIR}test-results/${name}-bench-harness`;
}

/**
 * A benchmark's page of one component alone, built for production like the app, from the folder
 * `harness` with its own cache and output; never part of the product.
 */
export function benchHarnessConfig(name: string, harness: URL, extra: UserConfig = {}): UserConfig {
  return mergeConfig(
    {
      root: fileURLToPath(harness),
      base: '/',
      publicDir: false,
      cacheDir: `${UI_DIR}node_modules/.vite-${name}-bench`,
      build: {
        outDir: harnessOutDir(name),
        emptyOutDir: true,
        modulePreload: { polyfill: false },
      },
      clearScreen: false,
    },
    extra,
  );
}
