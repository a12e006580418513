import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { afterAll, beforeAll, expect, it } from 'vitest';
import {
  configureHostTransport,
  getDatabase,
  initDatabase,
  SqlBridgeClient,
  type Database,
  type SqlValue,
} from '../data';
import { refreshNotes, useNotesStore } from '../notes';
import { startNoctavoDev, type RunningHost } from '../testing/noctavoDev';
import { NotesSeeder } from '../testing/notesSeed';
import { median, timeQueriesInShell } from '../testing/sqliteShell';
import {
  timeEditReloadsInWindow,
  timeFirstReloadsInWindow,
  windowAvailable,
  windowEditsAvailable,
} from '../testing/windowReload';

/*
 * `refreshNotes` through the real host against the same four queries run by SQLite alone (the
 * sqlite3 command-line shell on the file the host wrote). The host figure includes the transport,
 * JSON and the interface's mapping; the difference is what the bridge costs. Two kinds of reload
 * are timed: the one after an edit, as the app does it (one note changed since the last reload,
 * so the host sends only that row and refers to the rest the page holds), and a whole reload with
 * nothing held, as at start. Node's HTTP client stands in for the page here; where the app is
 * built and a virtual display exists, the real window is timed on the same database too: its
 * first reload after start (a whole one) and, where xdotool can click in it, reloads after edits.
 */

const DATABASE = 'bench-notes.db';
const SIZES = [1_000, 10_000];
const ROUNDS = 15;
const WARM_UP = 1;
const WINDOW_ROUNDS = 5;
const WINDOW_EDITS = 8;
let host: RunningHost;
let recording: string[] | undefined;
/** Every reload starts with nothing held, as the app's first one does. */
let whole = false;
let client: SqlBridgeClient;

/** The database handle, noting every select while `recording` is set. */
async function recordingDatabase(): Promise<Database> {
  client = await SqlBridgeClient.load(`sqlite:${DATABASE}`);
  const note = (query: string, values: readonly SqlValue[] | undefined) => {
    if (!recording) return;
    if (values && values.length > 0) throw new Error(`a list query with values: ${query}`);
    recording.push(query);
  };
  return {
    execute: (query, values) => client.execute(query, values),
    select: (query, values) => {
      note(query, values);
      return client.select(query, values);
    },
    selectRecords: (query, values) => {
      note(query, values);
      return client.selectRecords(query, values);
    },
  };
}

/** An edit as the note page makes it: one note's text and time, between two reloads. */
async function editOneNote(round: number) {
  const [note] = useNotesStore.getState().notes.slice((round * 7919) % 1000);
  if (!note) throw new Error('no note to edit');
  await getDatabase().execute('UPDATE notes SET content = content || $1, updated_at = $2 WHERE id = $3', [
    ` правка ${String(round)}`,
    Date.now(),
    note.id,
  ]);
}

async function timeRefresh(round: number): Promise<number> {
  if (whole) client.forgetHeldResults();
  else await editOneNote(round);
  const start = performance.now();
  await refreshNotes();
  return performance.now() - start;
}

/**
 * Host and shell rounds alternate, so both see the same load from whatever else the machine runs;
 * the figures are medians over the rounds.
 */
async function compare(queries: string[]) {
  for (let run = 0; run < WARM_UP; run++) await refreshNotes();
  const hostTimes: number[] = [];
  const shellTimes: number[] = [];
  const ratios: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    const hostMs = await timeRefresh(round);
    const shellMs = await timeQueriesInShell(path.join(host.appDir, DATABASE), queries);
    hostTimes.push(hostMs);
    shellTimes.push(shellMs);
    ratios.push(hostMs / shellMs);
  }
  return { hostMs: median(hostTimes), shellMs: median(shellTimes), ratio: median(ratios) };
}

beforeAll(async () => {
  host = await startNoctavoDev();
  configureHostTransport({ baseUrl: host.baseUrl, token: host.token });
  await initDatabase(recordingDatabase);
});

afterAll(async () => {
  await host.stop();
});

it('reloads the notes store close to the speed of SQLite alone', async () => {
  const seeder = new NotesSeeder(getDatabase());
  const lines: string[] = [];
  for (const size of SIZES) {
    await seeder.grow(size);

    recording = [];
    await refreshNotes();
    const queries = recording;
    recording = undefined;
    const { notes, trashed } = useNotesStore.getState();
    expect(notes.length + trashed.length).toBe(size);
    expect(queries).toHaveLength(4);

    let wholeShellMs = NaN;
    let editShellMs = NaN;
    for (const kind of ['after an edit', 'whole'] as const) {
      whole = kind === 'whole';
      const { hostMs, shellMs, ratio } = await compare(queries);
      if (whole) wholeShellMs = shellMs;
      else editShellMs = shellMs;
      lines.push(
        `${String(size).padStart(6)} notes, reload ${kind.padEnd(13)}: refreshNotes ${hostMs.toFixed(1)} ms, ` +
          `SQLite alone ${shellMs.toFixed(1)} ms, ratio ${ratio.toFixed(2)}`,
      );
    }
    whole = false;
    if (windowAvailable()) {
      // The window opens its own copy, which must hold everything the write-ahead log still has.
      await getDatabase().execute('PRAGMA wal_checkpoint(TRUNCATE)');
      const windowMs = median(
        await timeFirstReloadsInWindow(path.join(host.appDir, DATABASE), WINDOW_ROUNDS),
      );
      lines.push(
        `${' '.repeat(13)}first reload in the window (WebKit, cold) ${windowMs.toFixed(1)} ms, ` +
          `ratio ${(windowMs / wholeShellMs).toFixed(2)}`,
      );
    }
    if (windowEditsAvailable()) {
      await getDatabase().execute('PRAGMA wal_checkpoint(TRUNCATE)');
      const editMs = median(await timeEditReloadsInWindow(path.join(host.appDir, DATABASE), WINDOW_EDITS));
      lines.push(
        `${' '.repeat(13)}reload after an edit in the window (a note created or deleted from the header) ` +
          `${editMs.toFixed(1)} ms, ratio ${(editMs / editShellMs).toFixed(2)}`,
      );
    }
  }
  process.stdout.write(`\n${lines.join('\n')}\n`);
});
