import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { afterAll, beforeAll, expect, it } from 'vitest';
import {
  configureHostTransport,
  getDatabase,
  initDatabase,
  openDatabase,
  type Database,
  type SqlValue,
} from '../data';
import { buildMatchQuery } from '../search/matchQuery';
import { searchAll, SEARCH_LIMIT } from '../search/searchRepository';
import { startNoctavoDev, type RunningHost } from '../testing/noctavoDev';
import { lcg } from '../testing/notesSeed';
import { median, runShell, timeQueriesInShell } from '../testing/sqliteShell';
import { timeQueriesInProcess } from '../testing/statementTimer';

/*
 * Global search at 100,000 notes: `searchAll` through the real host (both of its queries, the
 * transport, JSON and the mapping) against two references on the file the host wrote: the same
 * statements in the host's SQLite alone, in a process of its own (statement_timer), and the search
 * in its plain form in the sqlite3 shell (the events statement as sent, the notes as one statement
 * ranked by the index's own sorted cursor: the shell has no host ranking). The notes are written in
 * a language of generated words with a natural spread (a few words very common, most rare), so that
 * a one-letter prefix matches a large share of the notes, as it does in real text, and longer
 * prefixes fewer.
 */

const DATABASE = 'bench-search.db';
const NOTES = 100_000;
const ROUNDS = 7;
const SHELL_PASSES = 3;
const QUERIES = [
  ['one letter', 'п'],
  ['two letters', 'пл'],
  ['three letters', 'пла'],
  ['four letters', 'план'],
  ['three letters, е also as ё', 'зел'],
  ['a word with е, also as ё', 'зеленый'],
  ['two words', 'план встр'],
  ['two whole words', 'проект бюджет'],
] as const;

const SYLLABLES = (
  'ба ве ги до ку ла ме но пи ро су та фе хи цо чу ша щи эль юн яр бра вле гри дро кру пла пре ' +
  'про сте стро тра фли хро зна мно сла сто вза кос мир лет нов пар сел тин вор гол дар жен зем'
).split(' ');
/** Real words, spread through the text like the generated ones, that the queries look for. */
const KNOWN_WORDS = (
  'план планирование плановый планёрка встреча встречи встретиться проект проекты бюджет бюджета ' +
  'зелёный зеленый зелёная зелень ёлка елка'
).split(' ');
const VOCABULARY_SIZE = 30_000;
const WORDS_PER_NOTE = 70;

function vocabulary(random: () => number): string[] {
  const words = new Set<string>(KNOWN_WORDS);
  while (words.size < VOCABULARY_SIZE) {
    const syllables = 2 + Math.floor(random() * 3);
    let word = '';
    for (let s = 0; s < syllables; s++) word += SYLLABLES[Math.floor(random() * SYLLABLES.length)] ?? '';
    words.add(word);
  }
  // Shuffled, then the real words placed among the common ones, as everyday words are.
  const generated = [...words].filter((word) => !KNOWN_WORDS.includes(word)).toSorted(() => random() - 0.5);
  KNOWN_WORDS.forEach((word, index) => generated.splice(20 + index * 3, 0, word));
  return generated;
}

/** A word of rank r comes with a chance proportional to 1 / (r + 10), the spread of natural text. */
function zipfPicker(words: string[], random: () => number): () => string {
  const cumulative: number[] = [];
  let total = 0;
  for (let rank = 0; rank < words.length; rank++) {
    total += 1 / (rank + 10);
    cumulative.push(total);
  }
  return () => {
    const target = random() * total;
    let low = 0;
    let high = cumulative.length - 1;
    while (low < high) {
      const middle = (low + high) >> 1;
      if ((cumulative[middle] ?? 0) < target) low = middle + 1;
      else high = middle;
    }
    return words[low] ?? '';
  };
}

/**
 * Written by the shell straight into the file the host opened (its triggers fill the search index):
 * sending 100,000 notes through the bridge would only time the seeding.
 */
async function seedNotes(databaseFile: string) {
  const random = lcg(11);
  const pick = zipfPicker(vocabulary(random), random);
  const now = Date.now();
  // Nothing here needs to survive a crash, and the index triggers make this the slow part.
  const lines = ['PRAGMA synchronous = OFF;', 'BEGIN;'];
  for (let i = 0; i < NOTES; i++) {
    const title = `${pick()} ${pick()}`;
    const body = Array.from({ length: WORDS_PER_NOTE }, pick).join(' ');
    const id = `bench-${String(i).padStart(6, '0')}`;
    lines.push(
      `INSERT INTO notes (id, title, content, created_at, updated_at) VALUES ('${id}', '${title}', '${body}', ${String(now - i)}, ${String(now - i)});`,
    );
  }
  lines.push('COMMIT;');
  const script = path.join(path.dirname(databaseFile), 'seed.sql');
  writeFileSync(script, lines.join('\n'));
  await runShell(['-bail', databaseFile, `.read ${script}`]);
}

/** The notes hits ranked by the index itself, in one statement: what the host's three steps replace. */
const PLAIN_NOTE_HITS = `SELECT n.id AS id, highlight(search_index, 2, char(1), char(2)) AS title,
  snippet(search_index, 3, char(1), char(2), '…', 14) AS snippet, NULL AS date
FROM search_index JOIN notes n ON n.id = search_index.entity_id
WHERE search_index MATCH $1 AND search_index.rowid > 0 AND search_index.entity_type = 'note'
  AND n.deleted_at IS NULL AND n.trashed_at IS NULL
ORDER BY search_index.rank LIMIT $2`;

/** The statement as the shell must be given it, with each bound value written in as a literal. */
function withValues(query: string, values: readonly SqlValue[]): string {
  return query.replace(/\$(\d+)/g, (_, index: string) => {
    const value = values[Number(index) - 1];
    return typeof value === 'string' ? `'${value.replaceAll("'", "''")}'` : String(value);
  });
}

let host: RunningHost;
let recording: string[] | undefined;

function recordingDatabase(db: Database): Database {
  return {
    execute: (query, values) => db.execute(query, values),
    select: (query, values) => {
      recording?.push(withValues(query, values ?? []));
      return db.select(query, values);
    },
    selectRecords: (query, values) => {
      recording?.push(withValues(query, values ?? []));
      return db.selectRecords(query, values);
    },
  };
}

beforeAll(async () => {
  host = await startNoctavoDev();
  configureHostTransport({ baseUrl: host.baseUrl, token: host.token });
  await initDatabase(async () => recordingDatabase(await openDatabase(`sqlite:${DATABASE}`)));
});

afterAll(async () => {
  await host.stop();
});

it('answers a search at 100,000 notes close to the speed of SQLite alone', async () => {
  const file = path.join(host.appDir, DATABASE);
  const seedStart = performance.now();
  await seedNotes(file);
  const seedSeconds = (performance.now() - seedStart) / 1000;
  // Each figure is printed as it comes: a run this long should not lose what it measured to a late fault.
  const report = (line: string) => process.stdout.write(`${line}\n`);
  report(`${String(NOTES)} notes seeded in ${seedSeconds.toFixed(0)} s`);

  for (const [label, text] of QUERIES) {
    recording = [];
    const hits = await searchAll(text);
    const statements = recording;
    recording = undefined;
    expect(statements).toHaveLength(2);
    expect(hits.length).toBeGreaterThan(0);
    // The same notes as the index's own ranking finds, in the same order, marked alike.
    const shown = ({ id, title, snippet }: { id: string; title: string; snippet: string }) => ({
      id,
      title,
      snippet,
    });
    const plainNotes = await getDatabase().select<{ id: string; title: string; snippet: string }>(
      PLAIN_NOTE_HITS,
      [buildMatchQuery(text), SEARCH_LIMIT],
    );
    expect(hits.filter((hit) => hit.type === 'note').map(shown)).toEqual(plainNotes.map(shown));
    const plain = [withValues(PLAIN_NOTE_HITS, [buildMatchQuery(text), SEARCH_LIMIT]), statements[1] ?? ''];

    const hostTimes: number[] = [];
    const sameTimes: number[] = [];
    const shellTimes: number[] = [];
    const sameRatios: number[] = [];
    const shellRatios: number[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      const start = performance.now();
      await searchAll(text);
      const hostMs = performance.now() - start;
      const sameMs = await timeQueriesInProcess(file, statements, SHELL_PASSES);
      const shellMs = await timeQueriesInShell(file, plain, SHELL_PASSES);
      hostTimes.push(hostMs);
      sameTimes.push(sameMs);
      shellTimes.push(shellMs);
      sameRatios.push(hostMs / Math.max(sameMs, 0.2));
      shellRatios.push(hostMs / Math.max(shellMs, 0.2));
    }
    const p95 = hostTimes.toSorted((a, b) => a - b)[Math.ceil(ROUNDS * 0.95) - 1] ?? NaN;
    report(
      `${label.padEnd(28)} "${text}": searchAll p50 ${median(hostTimes).toFixed(1)} ms, ` +
        `p95 ${p95.toFixed(1)} ms; the same statements in process ${median(sameTimes).toFixed(1)} ms, ` +
        `ratio ${median(sameRatios).toFixed(2)}; the plain form in the shell ${median(shellTimes).toFixed(1)} ms, ` +
        `ratio ${median(shellRatios).toFixed(2)}`,
    );
  }
}, 2_400_000);
