import { spawn, type ChildProcess } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { createInterface } from 'node:readline';
import type { Readable } from 'node:stream';
import { fileURLToPath } from 'node:url';

/*
 * Starts of the real window, each a fresh process on its own copy of a database, timed from the
 * moment it is spawned to the console lines its page prints (the host echoes them with
 * NOCTAVO_CONSOLE=1), and weighed by the proportional set size of its whole process tree once it
 * has been idle a while. The reference is a bare WebKitGTK window (host/bench/bare_window.cpp)
 * started the same way on the same display.
 */

const UI_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const BIN_DIR = path.resolve(UI_DIR, '../build/bin');
export const APP_BINARY = process.env.NOCTAVO_BIN ?? path.join(BIN_DIR, 'noctavo');
export const BARE_BINARY = process.env.NOCTAVO_BARE_BIN ?? path.join(BIN_DIR, 'bare_window');
const APP_ID = 'app.noctavo.desktop';
const WAIT_MS = 60_000;

export const BARE_FRAME_LINE = /bare-first-frame/;
export const APP_FRAME_LINE = /start-page-painted [\d.]+ ms/;
export const NOTES_LOADED_LINE = /notes-reload [\d.]+ ms/;

export function startBenchAvailable(): boolean {
  return existsSync(APP_BINARY) && existsSync(BARE_BINARY) && existsSync('/usr/bin/Xvfb');
}

export interface VirtualDisplay {
  name: string;
  stop(): Promise<void>;
}

function exitOf(child: ChildProcess): Promise<void> {
  return new Promise((done) => {
    if (child.exitCode !== null || child.signalCode !== null) done();
    else
      child.once('exit', () => {
        done();
      });
  });
}

/** Ends a process group started detached; resolves when its leader has gone. */
async function endGroup(child: ChildProcess): Promise<void> {
  if (child.pid !== undefined && child.exitCode === null && child.signalCode === null) {
    try {
      process.kill(-child.pid, 'SIGTERM');
    } catch {
      // Gone between the check and the signal.
    }
  }
  await exitOf(child);
}

/** A display server of our own for the whole run, so no start pays for starting one. */
export async function startDisplay(): Promise<VirtualDisplay> {
  // -displayfd: the server picks a free display and writes its number to that descriptor.
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1400x900x24', '-nolisten', 'tcp'], {
    detached: true,
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const output = server.stdio[3] as Readable;
  const name = await new Promise<string>((resolve, reject) => {
    createInterface({ input: output }).once('line', (line) => {
      resolve(`:${line.trim()}`);
    });
    server.once('exit', () => {
      reject(new Error('Xvfb exited before naming its display'));
    });
  });
  return { name, stop: () => endGroup(server) };
}

/** Every process below `root` (WebKit's web and network processes), and `root` itself. */
function processTree(root: number): number[] {
  const children = new Map<number, number[]>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      // The command name may hold spaces and parentheses; the fields after its last ")" do not.
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const list = children.get(parent) ?? [];
      list.push(Number(entry));
      children.set(parent, list);
    } catch {
      // Exited while being listed.
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; i++) tree.push(...(children.get(tree[i] ?? -1) ?? []));
  return tree;
}

/**
 * Proportional set size of each process of the tree in MB, by command name (the app, WebKit's web
 * and network processes): shared pages count once across the processes sharing them.
 */
function treePss(root: number): Map<string, number> {
  const byName = new Map<string, number>();
  for (const pid of processTree(root)) {
    try {
      const match = /^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${String(pid)}/smaps_rollup`, 'utf8'));
      const name = readFileSync(`/proc/${String(pid)}/comm`, 'utf8').trim();
      byName.set(name, (byName.get(name) ?? 0) + Number(match?.[1] ?? 0) / 1024);
    } catch {
      // Exited while being read.
    }
  }
  return byName;
}

/** Resolves with the time since `start` at which each pattern first shows on either output. */
function watchLines(child: ChildProcess, start: number, patterns: readonly RegExp[]): Promise<number[]> {
  return new Promise((resolve, reject) => {
    const seen: (number | undefined)[] = patterns.map(() => undefined);
    const timer = setTimeout(() => {
      reject(new Error(`no ${patterns.filter((_, i) => seen[i] === undefined).join(', ')} within 60 s`));
    }, WAIT_MS);
    const exited = () => {
      clearTimeout(timer);
      reject(new Error('the window exited before printing what the benchmark waits for'));
    };
    child.once('exit', exited);
    const onLine = (line: string) => {
      const now = performance.now() - start;
      patterns.forEach((pattern, i) => {
        if (seen[i] === undefined && pattern.test(line)) seen[i] = now;
      });
      if (seen.every((time) => time !== undefined)) {
        clearTimeout(timer);
        child.off('exit', exited);
        resolve(seen);
      }
    };
    for (const stream of [child.stdout, child.stderr]) {
      if (stream) createInterface({ input: stream }).on('line', onLine);
    }
  });
}

export interface StartFigures {
  /** Milliseconds from spawning to each awaited line, in the order asked. */
  times: number[];
  /** Proportional set size of the process tree after `idleMs` of rest, MB. */
  pssMb: number;
  /** The same by process name. */
  pssByProcess: Map<string, number>;
  /** The tree's proportional set size after `settledMs` of rest, when asked for. */
  settledPssMb?: number;
}

export interface StartRequest {
  binary: string;
  display: string;
  /** Copied to where the app looks for its database; none for the bare window. */
  databaseFile?: string;
  lines: readonly RegExp[];
  idleMs: number;
  /**
   * A second weighing this long after the lines, once what the web view lets go of only after
   * seconds without messages (its own script context among them) has gone.
   */
  settledMs?: number;
}

function sumPss(byProcess: Map<string, number>): number {
  return [...byProcess.values()].reduce((sum, mb) => sum + mb, 0);
}

/** One start of a fresh process with homes of its own, ended after it has been weighed. */
export async function timeStart(request: StartRequest): Promise<StartFigures> {
  const scratch = mkdtempSync(path.join(tmpdir(), 'noctavo-start-'));
  const configHome = path.join(scratch, 'config');
  mkdirSync(path.join(configHome, APP_ID), { recursive: true });
  if (request.databaseFile) copyFileSync(request.databaseFile, path.join(configHome, APP_ID, 'noctavo.db'));
  const env = {
    ...process.env,
    DISPLAY: request.display,
    XDG_CONFIG_HOME: configHome,
    XDG_DATA_HOME: path.join(scratch, 'data'),
    XDG_CACHE_HOME: path.join(scratch, 'cache'),
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
    NOCTAVO_CONSOLE: '1',
  };
  const start = performance.now();
  const child = spawn(request.binary, [], { detached: true, stdio: ['ignore', 'pipe', 'pipe'], env });
  try {
    const times = await watchLines(child, start, request.lines);
    await new Promise((resolve) => setTimeout(resolve, request.idleMs));
    const { pid } = child;
    if (pid === undefined) throw new Error('the window has no process id');
    const pssByProcess = treePss(pid);
    const figures: StartFigures = { times, pssMb: sumPss(pssByProcess), pssByProcess };
    if (request.settledMs !== undefined && request.settledMs > request.idleMs) {
      await new Promise((resolve) => setTimeout(resolve, (request.settledMs ?? 0) - request.idleMs));
      figures.settledPssMb = sumPss(treePss(pid));
    }
    return figures;
  } finally {
    await endGroup(child);
    rmSync(scratch, { recursive: true, force: true });
  }
}
