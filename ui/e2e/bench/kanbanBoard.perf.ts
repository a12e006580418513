import type { Page } from '@playwright/test';
import type { Database, SqlValue } from '../../data';
import { lcg } from '../../testing/notesSeed';
import { median } from '../../testing/sqliteShell';
import { expect, test } from '../fixtures';
import { installBenchHelpers, type BenchHelpers } from './benchHelpers';

/*
 * A kanban board of 10 columns and 1,000 cards in Chromium against the real host:
 * - open: from the boards page to the board painted with the first cards of every column in view
 *   (two queries, 1,000 cards read; columns draw only the cards in and near the view);
 * - drag: a card pressed, then moved in 40 pointer moves down its column and over two others; each
 *   move timed from its dispatch until the page has handled it and laid itself out again (the
 *   script a move costs before its frame can be painted), then dropped, timed to the board painted
 *   again from the database;
 * against the reference: the same two replies fetched, parsed and drawn as a plain list of 1,000
 * rows in the same page, to paint.
 */

const COLUMNS = 10;
const CARDS_PER_COLUMN = 100;
const CARDS = COLUMNS * CARDS_PER_COLUMN;
const ROUNDS = 7;
const SELECT_PATH = `/ipc/${encodeURIComponent('plugin:sql|select')}`;
const ROWS_PER_INSERT = 200;

const WORDS = 'заказать проверить позвонить купить отправить согласовать макет отчёт счёт встреча план'.split(
  ' ',
);

async function insertRows(db: Database, table: string, columns: string[], rows: SqlValue[][]) {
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

/** Cards with the mix a used board has: a third with due dates, some done, tagged or described. */
async function seedBoard(db: Database) {
  const random = lcg(11);
  const now = Date.now();
  await db.execute(
    "INSERT INTO boards (id, kind, title, created_at, updated_at) VALUES ('big', 'kanban', 'Большая доска', $1, $1)",
    [now],
  );
  await insertRows(
    db,
    'tags',
    ['id', 'name', 'created_at', 'updated_at'],
    [
      ['t0', 'срочно', now, now],
      ['t1', 'дом', now, now],
      ['t2', 'работа', now, now],
    ],
  );
  const columns: SqlValue[][] = [];
  const cards: SqlValue[][] = [];
  const tags: SqlValue[][] = [];
  for (let c = 0; c < COLUMNS; c++) {
    columns.push([`col${c}`, 'big', `Колонка ${c + 1}`, c * 1024, now, now]);
    for (let k = 0; k < CARDS_PER_COLUMN; k++) {
      const id = `card${c}-${k}`;
      const title = Array.from(
        { length: 2 + Math.floor(random() * 4) },
        () => WORDS[Math.floor(random() * WORDS.length)],
      ).join(' ');
      const day =
        random() < 0.33 ? `2025-0${1 + Math.floor(random() * 9)}-1${Math.floor(random() * 9)}` : null;
      const description = random() < 0.2 ? 'Подробности в описании' : '';
      cards.push([
        id,
        'big',
        `col${c}`,
        title,
        description,
        day,
        random() < 0.15 ? 1 : 0,
        k * 1024,
        now,
        now,
      ]);
      if (random() < 0.25) tags.push([id, `t${Math.floor(random() * 3)}`, now, now]);
    }
  }
  await insertRows(
    db,
    'kanban_columns',
    ['id', 'board_id', 'title', 'sort_order', 'created_at', 'updated_at'],
    columns,
  );
  await insertRows(
    db,
    'kanban_cards',
    [
      'id',
      'board_id',
      'column_id',
      'title',
      'description',
      'due_date',
      'is_done',
      'sort_order',
      'created_at',
      'updated_at',
    ],
    cards,
  );
  await insertRows(db, 'kanban_card_tags', ['card_id', 'tag_id', 'created_at', 'updated_at'], tags);
}

/** The select bodies a load of the board sends, as the page sent them. */
async function captureBoardQueries(page: Page): Promise<string[]> {
  const bodies: string[] = [];
  const listen = (request: { url(): string; postData(): string | null }) => {
    if (new URL(request.url()).pathname === SELECT_PATH) bodies.push(request.postData() ?? '');
  };
  page.on('request', listen);
  await page.locator('.board-tile').first().click();
  await expect(page.locator('.kanban-column-count')).toHaveText(
    Array.from({ length: COLUMNS }, () => String(CARDS_PER_COLUMN)),
    {
      timeout: 60_000,
    },
  );
  page.off('request', listen);
  const board = bodies.filter((body) => /kanban_(columns|cards)/.test(body));
  expect(board).toHaveLength(2);
  // Sent again without "reuse" they are plain selects: whole replies, as a page holding nothing gets.
  return board.map((body) => {
    const plain = JSON.parse(body) as Record<string, unknown>;
    delete plain.reuse;
    return JSON.stringify(plain);
  });
}

async function showBoardsPage(page: Page) {
  await page.evaluate(() => {
    location.hash = '#/boards';
  });
  await expect(page.locator('.board-tile')).toHaveCount(1);
  await expect(page.locator('.kanban-card')).toHaveCount(0);
}

/** From the boards page to the board painted with the first cards of every column in view. */
async function timeOpen(page: Page): Promise<number> {
  await showBoardsPage(page);
  return page.evaluate(async (columns) => {
    const { painted } = (window as unknown as { benchHelpers: BenchHelpers }).benchHelpers;
    const start = performance.now();
    location.hash = '#/boards/big';
    await painted(() => {
      const shown = Array.from(document.querySelectorAll('.kanban-column'));
      const inView = shown.filter((column) => column.getBoundingClientRect().left < window.innerWidth);
      return (
        shown.length === columns &&
        inView.length > 0 &&
        inView.every((column) => column.querySelector('.kanban-card'))
      );
    });
    return performance.now() - start;
  }, COLUMNS);
}

/** The same two replies fetched, parsed and drawn as a plain list of rows, to paint. */
async function timePlainList(page: Page, bodies: string[]): Promise<number> {
  return page.evaluate(
    async ({ bodies, path, cards }) => {
      const { painted } = (window as unknown as { benchHelpers: BenchHelpers }).benchHelpers;
      const start = performance.now();
      const [columns, rows] = (await Promise.all(
        bodies.map(async (body) => {
          const response = await fetch(path, {
            method: 'POST',
            body,
            headers: { 'Content-Type': 'text/plain;charset=UTF-8' },
          });
          return JSON.parse(await response.text()) as unknown;
        }),
      )) as [
        { id: string; title: string }[],
        { column_id: string; title: string; due_date: string | null }[],
      ];
      const list = document.createElement('div');
      list.style.cssText = 'position:fixed;inset:0;overflow:auto;background:var(--bg);z-index:1000';
      for (const column of columns) {
        const heading = document.createElement('h2');
        heading.textContent = column.title;
        list.append(heading);
        for (const row of rows) {
          if (row.column_id !== column.id) continue;
          const item = document.createElement('div');
          item.className = 'plain-row';
          item.textContent = row.due_date ? `${row.title} · ${row.due_date}` : row.title;
          list.append(item);
        }
      }
      document.body.append(list);
      await painted(() => list.querySelectorAll('.plain-row').length === cards);
      const elapsed = performance.now() - start;
      list.remove();
      return elapsed;
    },
    { bodies, path: SELECT_PATH, cards: CARDS },
  );
}

interface DragTiming {
  /** Each move's handling and the layout after it. */
  moves: number[];
  /** The handling alone. */
  scripts: number[];
  drop: number;
}

/**
 * Presses a card of the second column, moves it down its column and across two others, then drops
 * it. The events are made in the page, so each move is timed from its own dispatch.
 */
async function timeDrag(page: Page, round: number): Promise<DragTiming> {
  return page.evaluate(
    async ({ round, count }) => {
      const { painted, settled } = (window as unknown as { benchHelpers: BenchHelpers }).benchHelpers;
      const source = document.querySelectorAll<HTMLElement>('[data-column-id="col1"] .kanban-card-slot')[
        5 + round
      ];
      const target = document.querySelector<HTMLElement>('[data-column-id="col3"]');
      if (!source || !target) throw new Error('no card to drag');
      const from = source.getBoundingClientRect();
      const to = target.getBoundingClientRect();
      const x0 = from.left + from.width / 2;
      const y0 = from.top + from.height / 2;
      const pointer = (type: string, x: number, y: number, on: EventTarget) =>
        on.dispatchEvent(
          new PointerEvent(type, {
            bubbles: true,
            cancelable: true,
            isPrimary: true,
            button: 0,
            buttons: 1,
            pointerId: 1,
            clientX: x,
            clientY: y,
          }),
        );
      pointer('pointerdown', x0, y0, source);
      pointer('pointermove', x0, y0 + 10, document);
      await settled();
      await painted(() => document.querySelector('.kanban-card-overlay') !== null);

      const moves: number[] = [];
      const scripts: number[] = [];
      const path: [number, number][] = [];
      for (let i = 1; i <= 15; i++) path.push([x0, y0 + 10 + i * 12]);
      for (let i = 1; i <= 25; i++) path.push([x0 + ((to.left + 60 - x0) * i) / 25, y0 + 190 - i * 4]);
      let last: [number, number] = [x0, y0];
      for (const [x, y] of path) {
        const start = performance.now();
        pointer('pointermove', x, y, document);
        await settled();
        scripts.push(performance.now() - start);
        // Style and layout of what the move changed, as its frame would need them.
        document.body.getBoundingClientRect();
        moves.push(performance.now() - start);
        last = [x, y];
        await new Promise(requestAnimationFrame);
      }
      const start = performance.now();
      pointer('pointerup', last[0], last[1], document);
      const moved = source.getAttribute('data-card-id');
      (window as unknown as { benchDrop: () => string }).benchDrop = () =>
        JSON.stringify({
          overlay: document.querySelector('.kanban-card-overlay') !== null,
          column: document
            .querySelector(`[data-card-id="${moved}"]`)
            ?.closest('[data-column-id]')
            ?.getAttribute('data-column-id'),
          count: document.querySelector('[data-column-id="col3"] .kanban-column-count')?.textContent,
        });
      await painted(
        () =>
          document.querySelector('.kanban-card-overlay') === null &&
          document.querySelector(`[data-column-id="col3"] [data-card-id="${moved}"]`) !== null &&
          document.querySelector('[data-column-id="col3"] .kanban-column-count')?.textContent ===
            String(count),
      );
      return { moves, scripts, drop: performance.now() - start };
    },
    { round, count: CARDS_PER_COLUMN + round + 1 },
  );
}

const ratio = (a: number, b: number) => (a / b).toFixed(2);
const ms = (value: number) => `${value.toFixed(1)} ms`;

test('kanban board: open and drag with 10 columns and 1,000 cards', async ({ openApp, hostDatabase }) => {
  const page = await openApp();
  await page.setViewportSize({ width: 1440, height: 900 });
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible({ timeout: 30_000 });
  await seedBoard(await hostDatabase());
  await page.goto(new URL('/#/boards', page.url()).href);
  await page.reload();
  await expect(page.locator('.board-tile')).toHaveCount(1);
  const bodies = await captureBoardQueries(page);
  await installBenchHelpers(page);

  const opens: number[] = [];
  const plain: number[] = [];
  const moves: number[] = [];
  const scripts: number[] = [];
  const drops: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    opens.push(await timeOpen(page));
    plain.push(await timePlainList(page, bodies));
    const drag = await timeDrag(page, round).catch(async (error: unknown) => {
      const state = await page.evaluate(() =>
        (window as unknown as { benchDrop?: () => string }).benchDrop?.(),
      );
      throw new Error(`drag of round ${String(round)}: ${String(error)}; ${state ?? ''}`);
    });
    moves.push(...drag.moves);
    scripts.push(...drag.scripts);
    drops.push(drag.drop);
    // The drop's write and reload have landed before the next round opens the board again.
    await expect(page.locator('[data-column-id="col3"] .kanban-column-count')).toHaveText(
      String(CARDS_PER_COLUMN + round + 1),
    );
  }

  const [open, reference, move, drop] = [opens, plain, moves, drops].map(median) as [
    number,
    number,
    number,
    number,
  ];
  const sortedMoves = [...moves].sort((a, b) => a - b);
  const p95 = sortedMoves[Math.floor(sortedMoves.length * 0.95)] ?? 0;
  const worst = sortedMoves.at(-1) ?? 0;
  process.stdout.write(
    `\n${CARDS} cards in ${COLUMNS} columns, medians of ${ROUNDS} rounds:\n` +
      `  plain list of the same replies, fetched to painted: ${ms(reference)} (reference)\n` +
      `  open the board to first paint: ${ms(open)} (${ratio(open, reference)}× the plain list; target 300 ms)\n` +
      `  script per pointer move: median ${ms(move)}, 95th percentile ${ms(p95)}, worst ${ms(worst)} ` +
      `of ${moves.length} moves (${ratio(move, reference)}× the plain list; budget 16 ms), ` +
      `of which script alone ${ms(median(scripts))}\n` +
      `  drop to the board painted again from the database: ${ms(drop)} (${ratio(drop, reference)}× the plain list)\n`,
  );
});
