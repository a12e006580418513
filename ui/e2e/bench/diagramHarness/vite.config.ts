import { defineConfig } from 'vite';
import { benchHarnessConfig } from '../harnessConfig';

/** The chart's layout module alone. */
export default defineConfig(benchHarnessConfig('diagram', new URL('.', import.meta.url)));
