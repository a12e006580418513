import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { afterAll, beforeAll, expect, it } from 'vitest';
import {
  configureHostTransport,
  getDatabase,
  initDatabase,
  newId,
  openDatabase,
  type Database,
  type SqlValue,
} from '../data';
import { refreshNotes, useNotesStore } from '../shell/stores';
import { startNoctavoDev, type RunningHost } from '../testing/noctavoDev';

/*
 * `refreshNotes` through the real host against the same four queries run by SQLite alone (the
 * sqlite3 command-line shell on the file the host wrote). The host figure includes the transport,
 * JSON and the interface's mapping and sorting; the difference is what the bridge costs.
 */

const DATABASE = 'bench-notes.db';
const SIZES = [1_000, 10_000];
const ROUNDS = 15;
const SHELL_PASSES = 3;
const WARM_UP = 1;
const TAGS = 20;
const FOLDERS = 40;
const TAGS_PER_NOTE = 3;
const ROWS_PER_INSERT = 200;

const WORDS = (
  'заметка план встреча проект отчёт задача идея список неделя месяц вопрос ответ команда клиент ' +
  'срок бюджет договор письмо звонок черновик итог решение этап риск цель работа дом покупки'
).split(' ');

let host: RunningHost;
let recording: string[] | undefined;

/** The database handle, noting every select while `recording` is set. */
async function recordingDatabase(): Promise<Database> {
  const db = await openDatabase(`sqlite:${DATABASE}`);
  return {
    execute: (query, values) => db.execute(query, values),
    select: (query, values) => {
      if (recording) {
        if (values && values.length > 0) throw new Error(`a list query with values: ${query}`);
        recording.push(query);
      }
      return db.select(query, values);
    },
  };
}

/** A deterministic generator, so every run seeds the same text. */
function lcg(seed: number): () => number {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

function body(random: () => number): string {
  const words: string[] = [];
  let length = 0;
  while (length < 1200) {
    const word = WORDS[Math.floor(random() * WORDS.length)] ?? '';
    words.push(random() < 0.05 ? `[[${word}]]` : word);
    length += word.length + 1;
  }
  return `# ${words.slice(0, 3).join(' ')}\n\n${words.join(' ')}`;
}

async function insertRows(table: string, columns: string[], rows: SqlValue[][]) {
  const db = getDatabase();
  for (let start = 0; start < rows.length; start += ROWS_PER_INSERT) {
    const batch = rows.slice(start, start + ROWS_PER_INSERT);
    const tuples = batch.map(
      (_, r) => `(${columns.map((__, c) => `$${r * columns.length + c + 1}`).join(', ')})`,
    );
    await db.execute(
      `INSERT INTO ${table} (${columns.join(', ')}) VALUES ${tuples.join(', ')}`,
      batch.flat(),
    );
  }
}

async function seedNotes(count: number, random: () => number, tagIds: string[], folderIds: string[]) {
  const now = Date.now();
  const notes: SqlValue[][] = [];
  const joins: SqlValue[][] = [];
  for (let i = 0; i < count; i++) {
    const id = newId();
    const trashedAt = random() < 0.02 ? now - i : null;
    const folderId = random() < 0.7 ? (folderIds[Math.floor(random() * folderIds.length)] ?? null) : null;
    notes.push([
      id,
      folderId,
      `Заметка ${i}`,
      body(random),
      random() < 0.05 ? 1 : 0,
      trashedAt,
      now - i,
      now - i,
    ]);
    const first = Math.floor(random() * tagIds.length);
    for (let t = 0; t < TAGS_PER_NOTE; t++) {
      joins.push([id, tagIds[(first + t) % tagIds.length] ?? '', now, now]);
    }
  }
  await insertRows(
    'notes',
    ['id', 'folder_id', 'title', 'content', 'is_pinned', 'trashed_at', 'created_at', 'updated_at'],
    notes,
  );
  await insertRows('note_tags', ['note_id', 'tag_id', 'created_at', 'updated_at'], joins);
}

function median(values: number[]): number {
  const sorted = values.toSorted((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? NaN;
}

async function timeRefresh(): Promise<number> {
  const start = performance.now();
  await refreshNotes();
  return performance.now() - start;
}

/**
 * One reload's worth of the four queries in one shell session with its timer on, after one
 * unmeasured pass. The shell prints whole milliseconds, so the passes are averaged.
 */
function timeInShell(queries: string[]): number {
  const passes = WARM_UP + SHELL_PASSES;
  const script = ['.output /dev/null', '.timer on', ...Array.from({ length: passes }, () => queries).flat()]
    .map((line) => (line.startsWith('.') ? line : `${line};`))
    .join('\n');
  const output = execFileSync('sqlite3', ['-bail', path.join(host.appDir, DATABASE)], {
    input: script,
    encoding: 'utf8',
  });
  const times = [...output.matchAll(/Run Time: real ([\d.]+)/g)].map((match) => Number(match[1]) * 1000);
  expect(times).toHaveLength(passes * queries.length);
  const measured = times.slice(WARM_UP * queries.length);
  return measured.reduce((sum, time) => sum + time, 0) / SHELL_PASSES;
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
    const hostMs = await timeRefresh();
    const shellMs = timeInShell(queries);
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
  const random = lcg(7);
  const now = Date.now();
  const tagIds = Array.from({ length: TAGS }, () => newId());
  const folderIds = Array.from({ length: FOLDERS }, () => newId());
  await insertRows(
    'tags',
    ['id', 'name', 'created_at', 'updated_at'],
    tagIds.map((id, i) => [id, `тег ${i}`, now, now]),
  );
  await insertRows(
    'folders',
    ['id', 'name', 'sort_order', 'created_at', 'updated_at'],
    folderIds.map((id, i) => [id, `Папка ${i}`, i * 1024, now, now]),
  );

  const lines: string[] = [];
  let seeded = 0;
  for (const size of SIZES) {
    await seedNotes(size - seeded, random, tagIds, folderIds);
    seeded = size;

    recording = [];
    await refreshNotes();
    const queries = recording;
    recording = undefined;
    const { notes, trashed } = useNotesStore.getState();
    expect(notes.length + trashed.length).toBe(size);
    expect(queries).toHaveLength(4);

    const { hostMs, shellMs, ratio } = await compare(queries);
    lines.push(
      `${String(size).padStart(6)} notes: refreshNotes ${hostMs.toFixed(1)} ms, ` +
        `SQLite alone ${shellMs.toFixed(1)} ms, ratio ${ratio.toFixed(2)}`,
    );
  }
  process.stdout.write(`\n${lines.join('\n')}\n`);
});
