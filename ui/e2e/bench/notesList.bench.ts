import path from 'node:path';
import type { Page } from '@playwright/test';
import { NotesSeeder } from '../../testing/notesSeed';
import { median, timeQueriesInShell } from '../../testing/sqliteShell';
import { expect, test } from '../fixtures';
import { installBenchHelpers, type BenchHelpers } from './benchHelpers';

/*
 * The notes list in Chromium against the real host, at 1,000 and 10,000 notes:
 * - reload: `refreshNotes` as the page records it (the "notes-reload" user-timing entry), against
 *   the same four queries in the sqlite3 shell;
 * - open: from another page to a painted "/notes" with the store loaded;
 * - edit: "Открепить" pressed in the list to the pinned section painted without that note (a write,
 *   a reload and a render; the reload gets the difference from the lists the page holds);
 * open and edit against fetching and parsing the same four replies whole in the same page, which
 * is what one list load cost before the page could reuse what it holds.
 */

// NOTES_BENCH_SIZES=1000 gives a quick run.
const SIZES = (process.env.NOTES_BENCH_SIZES ?? '1000,10000').split(',').map(Number);
const ROUNDS = 9;
const SELECT_PATH = `/ipc/${encodeURIComponent('plugin:sql|select')}`;

async function installHelpers(page: Page) {
  await installBenchHelpers(page);
  await page.evaluate(() => {
    const reloads: number[] = [];
    (window as unknown as { benchReloads: number[] }).benchReloads = reloads;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntriesByName('notes-reload')) reloads.push(entry.duration);
    }).observe({ type: 'measure' });
  });
}

/** The select bodies one store reload sends, as the page sent them. */
async function captureReloadQueries(page: Page): Promise<string[]> {
  const bodies: string[] = [];
  const listen = (request: { url(): string; postData(): string | null }) => {
    if (new URL(request.url()).pathname === SELECT_PATH) bodies.push(request.postData() ?? '');
  };
  page.on('request', listen);
  await page.reload();
  await expect(page.getByRole('heading', { name: 'Все заметки' })).toBeVisible();
  await expect(page.locator('.note-row').first()).toBeVisible();
  page.off('request', listen);
  // Start-up reads the schema version first; the store's reload is the last four selects without
  // values (the rows' excerpts come by id after them). Sent again without "reuse" they are plain
  // selects, whole replies that leave what the host keeps for the page alone.
  const lists = bodies.filter((body) => (JSON.parse(body) as { values?: unknown[] }).values?.length === 0);
  return lists.slice(-4).map((body) => {
    const plain = JSON.parse(body) as Record<string, unknown>;
    delete plain.reuse;
    return JSON.stringify(plain);
  });
}

async function timeOpen(page: Page): Promise<number> {
  await page.evaluate(() => {
    location.hash = '#/today';
  });
  await expect(page.locator('.note-row')).toHaveCount(0);
  return page.evaluate(async () => {
    const { painted } = (window as unknown as { benchHelpers: BenchHelpers }).benchHelpers;
    const start = performance.now();
    location.hash = '#/notes';
    // Painted as a user sees it: a row with its excerpt line filled, not the blank of one on its way.
    await painted(() => {
      const excerpt = document.querySelector('.note-row .note-row-excerpt');
      return excerpt !== null && excerpt.textContent !== '\u00a0';
    });
    return performance.now() - start;
  });
}

/**
 * Unpins the first pinned row and waits for the pinned section to be painted without it. Each
 * round takes another of the seeded pinned notes, so the list keeps its shape.
 */
async function timeEdit(page: Page): Promise<number> {
  return page.evaluate(async () => {
    const { painted } = (window as unknown as { benchHelpers: BenchHelpers }).benchHelpers;
    const button = document.querySelector<HTMLButtonElement>('.note-row button[aria-label="Открепить"]');
    const title = button?.closest('.note-row')?.getAttribute('aria-label');
    if (!button || !title) throw new Error('no pinned row to unpin');
    const start = performance.now();
    button.click();
    await painted(
      () =>
        !Array.from(document.querySelectorAll('[aria-label="Закреплённые"] .note-row')).some(
          (row) => row.getAttribute('aria-label') === title,
        ),
    );
    return performance.now() - start;
  });
}

async function timeDataAlone(page: Page, bodies: string[]): Promise<number> {
  return page.evaluate(
    async ({ bodies, path }) => {
      const start = performance.now();
      await Promise.all(
        bodies.map(async (body) => {
          const response = await fetch(path, {
            method: 'POST',
            body,
            headers: { 'Content-Type': 'text/plain;charset=UTF-8' },
          });
          return JSON.parse(await response.text()) as unknown;
        }),
      );
      return performance.now() - start;
    },
    { bodies, path: SELECT_PATH },
  );
}

const ratio = (a: number, b: number) => (a / b).toFixed(2);

test('notes list: reload, open and edit with 1,000 and 10,000 notes', async ({
  openApp,
  hostDatabase,
  host,
}) => {
  test.setTimeout(900_000);
  const page = await openApp();
  await page.setViewportSize({ width: 1280, height: 800 });
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
  const seeder = new NotesSeeder(await hostDatabase());
  const lines: string[] = [];

  for (const size of SIZES) {
    await seeder.grow(size);
    await page.goto(new URL('/#/notes', page.url()).href);
    const bodies = await captureReloadQueries(page);
    expect(bodies.map((body) => [...body.matchAll(/FROM (\w+)/g)].at(-1)?.[1])).toEqual([
      'notes',
      'notes',
      'folders',
      'tags',
    ]);
    const queries = bodies.map((body) => (JSON.parse(body) as { query: string }).query);
    await installHelpers(page);

    const opens: number[] = [];
    const edits: number[] = [];
    const data: number[] = [];
    const shell: number[] = [];
    for (let round = 0; round < ROUNDS; round++) {
      opens.push(await timeOpen(page));
      edits.push(await timeEdit(page));
      data.push(await timeDataAlone(page, bodies));
      shell.push(await timeQueriesInShell(path.join(host.appDir, 'noctavo.db'), queries));
    }
    const reloads = await page.evaluate(() => (window as unknown as { benchReloads: number[] }).benchReloads);
    expect(reloads).toHaveLength(ROUNDS);

    const [open, edit, dataMs, shellMs, reload] = [opens, edits, data, shell, reloads].map(median) as [
      number,
      number,
      number,
      number,
      number,
    ];
    lines.push(
      `${String(size).padStart(6)} notes: refreshNotes ${reload.toFixed(1)} ms vs SQLite alone ${shellMs.toFixed(1)} ms ` +
        `(${ratio(reload, shellMs)}×); whole replies fetched and parsed ${dataMs.toFixed(1)} ms; ` +
        `open "/notes" to paint ${open.toFixed(1)} ms (${ratio(open, dataMs)}× the whole replies); ` +
        `unpin to paint ${edit.toFixed(1)} ms (${ratio(edit, dataMs)}×)`,
    );
  }
  process.stdout.write(`\n${lines.join('\n')}\n`);
});
