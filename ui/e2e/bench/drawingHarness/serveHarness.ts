import { execFileSync, spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { endGroup } from '../../../testing/virtualDisplay';
import { DRAWING_HARNESS_PORT } from '../drawing.config';

const UI_DIR = fileURLToPath(new URL('../../..', import.meta.url));
const CONFIG = 'e2e/bench/drawingHarness/vite.config.ts';

/** The component alone, built for production and served as the Chromium half serves it. */
export default async function serveHarness(): Promise<() => Promise<void>> {
  execFileSync('npx', ['vite', 'build', '--config', CONFIG, '--logLevel', 'warn'], {
    cwd: UI_DIR,
    stdio: 'inherit',
  });
  const server = spawn(
    'npx',
    [
      'vite',
      'preview',
      '--config',
      CONFIG,
      '--host',
      '127.0.0.1',
      '--port',
      String(DRAWING_HARNESS_PORT),
      '--strictPort',
    ],
    { cwd: UI_DIR, detached: true, stdio: 'ignore' },
  );
  const address = `http://127.0.0.1:${String(DRAWING_HARNESS_PORT)}/`;
  const deadline = Date.now() + 60_000;
  for (;;) {
    try {
      if ((await fetch(address)).ok) break;
    } catch {
      // Not listening yet.
    }
    if (Date.now() > deadline) {
      await endGroup(server);
      throw new Error(`the drawing harness did not answer at ${address}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  return () => endGroup(server);
}
