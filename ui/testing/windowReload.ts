import { spawn, spawnSync, type ChildProcess } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import type { Readable } from 'node:stream';
import { fileURLToPath } from 'node:url';
import { endGroup, startDisplay } from './virtualDisplay';

const UI_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const APP = process.env.NOCTAVO_BIN ?? path.resolve(UI_DIR, '../build/bin/noctavo');
const APP_ID = 'app.noctavo.desktop';
const RELOAD_LINE = /notes-reload ([\d.]+) ms/;
const FIRST_FRAME_LINE = /start-page-painted/;
const WAIT_MS = 60_000;

/** The real window can be started here: the app is built and a virtual display is at hand. */
export function windowAvailable(): boolean {
  return existsSync(APP) && existsSync('/usr/bin/xvfb-run');
}

/** Edits can be made in the window too: a display server of our own and a way to click in it. */
export function windowEditsAvailable(): boolean {
  return existsSync(APP) && existsSync('/usr/bin/Xvfb') && existsSync('/usr/bin/xdotool');
}

/** The store reloads a running window reports, in order, read from the page's console echo. */
class ReloadReports {
  private readonly reported: number[] = [];
  private waiting: ((ms: number) => void) | undefined;
  /** Settles once the page reports its first frame: before it, a click may find no window to land in. */
  readonly painted: Promise<void>;

  constructor(stderr: Readable) {
    let painted = () => {};
    this.painted = new Promise((resolve) => (painted = resolve));
    createInterface({ input: stderr }).on('line', (line) => {
      if (FIRST_FRAME_LINE.test(line)) painted();
      const match = RELOAD_LINE.exec(line);
      if (!match) return;
      const ms = Number(match[1]);
      if (this.waiting) {
        this.waiting(ms);
        this.waiting = undefined;
      } else this.reported.push(ms);
    });
  }

  /** The next reload's duration; rejects when `child` exits or nothing comes within a minute. */
  next(child: ChildProcess): Promise<number> {
    const queued = this.reported.shift();
    if (queued !== undefined) return Promise.resolve(queued);
    return new Promise<number>((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiting = undefined;
        reject(new Error('the window reported no notes reload within 60 s'));
      }, WAIT_MS);
      const exited = () => {
        clearTimeout(timer);
        reject(new Error('the window exited before reporting a notes reload'));
      };
      child.once('exit', exited);
      this.waiting = (ms) => {
        clearTimeout(timer);
        child.off('exit', exited);
        resolve(ms);
      };
    });
  }
}

/** A copy of `databaseFile` where the window looks for its database, and room for its other files. */
function windowHome(databaseFile: string) {
  const scratch = mkdtempSync(path.join(tmpdir(), 'noctavo-window-'));
  const configHome = path.join(scratch, 'config');
  mkdirSync(path.join(configHome, APP_ID), { recursive: true });
  copyFileSync(databaseFile, path.join(configHome, APP_ID, 'noctavo.db'));
  return {
    env: {
      ...process.env,
      XDG_CONFIG_HOME: configHome,
      XDG_DATA_HOME: path.join(scratch, 'data'),
      XDG_CACHE_HOME: path.join(scratch, 'cache'),
      WEBKIT_DISABLE_DMABUF_RENDERER: '1',
      // WebKit echoes the page's console on standard error.
      NOCTAVO_CONSOLE: '1',
    },
    remove: () => {
      rmSync(scratch, { recursive: true, force: true });
    },
  };
}

/**
 * The notes store's first reload in the real window (WebKit and its reply channel) on a copy of
 * `databaseFile`, once per start: each figure includes cold caches in the page and in SQLite.
 */
export async function timeFirstReloadsInWindow(databaseFile: string, rounds: number): Promise<number[]> {
  const home = windowHome(databaseFile);
  try {
    const times: number[] = [];
    for (let round = 0; round < rounds; round++) {
      const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 1400x900x24', APP], {
        detached: true,
        stdio: ['ignore', 'ignore', 'pipe'],
        env: home.env,
      });
      try {
        times.push(await new ReloadReports(child.stderr).next(child));
      } finally {
        await endGroup(child);
      }
    }
    return times;
  } finally {
    home.remove();
  }
}

/*
 * Where the header's "Создать" button and the first entry of its menu, "Заметка", are drawn: the
 * window opens at its default 1280×800 at the top left of a screen without a window manager, and
 * the button sits at the header's right end.
 */
const CREATE_BUTTON = ['1160', '27'];
const NEW_NOTE_ENTRY = ['1070', '76'];

/**
 * Store reloads in the real window after edits made as a user makes them: "Заметка" from the
 * header's create menu, `edits` times. Each creates a note, and from the second on, leaving the
 * previous empty note deletes it; both end in a reload. The first reload after start (a whole one)
 * is left out; the rest are reloads after one changed row.
 */
export async function timeEditReloadsInWindow(databaseFile: string, edits: number): Promise<number[]> {
  const home = windowHome(databaseFile);
  const { server, display } = await startDisplay();
  const app = spawn(APP, [], {
    detached: true,
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...home.env, DISPLAY: display },
  });
  const click = (at: string[]) => {
    const result = spawnSync('xdotool', ['mousemove', ...at, 'click', '1'], {
      env: { ...process.env, DISPLAY: display },
    });
    if (result.status !== 0) throw new Error(`xdotool failed: ${String(result.stderr)}`);
  };
  try {
    const reports = new ReloadReports(app.stderr);
    // The notes of a small database load before the first frame, and a click sent then was lost.
    await Promise.all([reports.next(app), reports.painted]);
    const times: number[] = [];
    for (let edit = 0; edit < edits; edit++) {
      click(CREATE_BUTTON);
      await new Promise((resolve) => setTimeout(resolve, 300));
      click(NEW_NOTE_ENTRY);
      times.push(await reports.next(app));
      if (edit > 0) times.push(await reports.next(app));
      // Lets the note page settle, so the next edit starts from a quiet page.
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
    return times;
  } finally {
    await endGroup(app);
    await endGroup(server);
    home.remove();
  }
}
