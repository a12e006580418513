import { spawn } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const UI_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const APP = process.env.NOCTAVO_BIN ?? path.resolve(UI_DIR, '../build/bin/noctavo');
const APP_ID = 'app.noctavo.desktop';
const RELOAD_LINE = /notes-reload ([\d.]+) ms/;

/** The real window can be started here: the app is built and a virtual display is at hand. */
export function windowAvailable(): boolean {
  return existsSync(APP) && existsSync('/usr/bin/xvfb-run');
}

/** Starts the window on `configHome` and resolves the first store reload it reports. */
function firstReload(configHome: string, scratch: string): Promise<number> {
  const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1400x900x24', APP], {
    detached: true,
    // WebKit echoes the page's console on standard error.
    stdio: ['ignore', 'ignore', 'pipe'],
    env: {
      ...process.env,
      XDG_CONFIG_HOME: configHome,
      XDG_DATA_HOME: path.join(scratch, 'data'),
      XDG_CACHE_HOME: path.join(scratch, 'cache'),
      WEBKIT_DISABLE_DMABUF_RENDERER: '1',
      NOCTAVO_CONSOLE: '1',
    },
  });
  const end = () => {
    if (child.pid !== undefined && child.exitCode === null) process.kill(-child.pid, 'SIGTERM');
  };
  return new Promise<number>((resolve, reject) => {
    const timer = setTimeout(() => {
      end();
      reject(new Error('the window reported no notes reload within 60 s'));
    }, 60_000);
    createInterface({ input: child.stderr }).on('line', (line) => {
      const match = RELOAD_LINE.exec(line);
      if (!match) return;
      clearTimeout(timer);
      end();
      resolve(Number(match[1]));
    });
    child.once('exit', () => {
      clearTimeout(timer);
      reject(new Error('the window exited before reporting a notes reload'));
    });
  }).finally(
    () =>
      new Promise<void>((done) => {
        if (child.exitCode !== null || child.signalCode !== null) done();
        else
          child.once('exit', () => {
            done();
          });
      }),
  );
}

/**
 * The notes store's first reload in the real window (WebKit and its reply channel) on a copy of
 * `databaseFile`, once per start: each figure includes cold caches in the page and in SQLite.
 */
export async function timeFirstReloadsInWindow(databaseFile: string, rounds: number): Promise<number[]> {
  const scratch = mkdtempSync(path.join(tmpdir(), 'noctavo-window-'));
  try {
    const configHome = path.join(scratch, 'config');
    mkdirSync(path.join(configHome, APP_ID), { recursive: true });
    copyFileSync(databaseFile, path.join(configHome, APP_ID, 'noctavo.db'));
    const times: number[] = [];
    for (let round = 0; round < rounds; round++) times.push(await firstReload(configHome, scratch));
    return times;
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}
