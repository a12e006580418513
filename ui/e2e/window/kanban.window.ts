import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppWindow, byRole, inside } from './appWindow';

const MAIN = '//main';
const card = (title: string) => inside(MAIN, byRole('button', title));
const column = (title: string) => `//main//section[@aria-label="${title}"]`;
const cardTitles = (title: string) => inside(column(title), '//span[contains(@class, "kanban-card-title")]');
const dragImage = '//*[contains(@class, "kanban-card-overlay")]';

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

/** Нужно сделать: Купить краску, Позвонить мастеру, Снять обои · В работе: Выбрать плитку · Готово: —. */
async function seedRenovation() {
  await app.execute(
    "INSERT INTO boards (id, kind, title, created_at, updated_at) VALUES ('b', 'kanban', 'Ремонт', 1, 1)",
  );
  for (const [id, title, order] of [
    ['todo', 'Нужно сделать', 0],
    ['doing', 'В работе', 1024],
    ['done', 'Готово', 2048],
  ] as const) {
    await app.execute(
      `INSERT INTO kanban_columns (id, board_id, title, sort_order, created_at, updated_at)
       VALUES ($1, 'b', $2, $3, 1, 1)`,
      [id, title, order],
    );
  }
  for (const [id, columnId, title, order] of [
    ['paint', 'todo', 'Купить краску', 0],
    ['call', 'todo', 'Позвонить мастеру', 1024],
    ['strip', 'todo', 'Снять обои', 2048],
    ['tiles', 'doing', 'Выбрать плитку', 0],
  ] as const) {
    await app.execute(
      `INSERT INTO kanban_cards
         (id, board_id, column_id, title, description, due_date, is_done, sort_order, created_at, updated_at)
       VALUES ($1, 'b', $2, $3, '', NULL, 0, $4, 1, 1)`,
      [id, columnId, title, order],
    );
  }
}

/** Each column's cards as stored in the database file, top to bottom. */
function storedColumns(): Record<string, string[]> {
  const rows = app.storedRows<{ id: string; column_id: string }>(
    "SELECT id, column_id FROM kanban_cards WHERE board_id = 'b' AND deleted_at IS NULL ORDER BY sort_order",
  );
  const columns: Record<string, string[]> = {};
  for (const row of rows) (columns[row.column_id] ??= []).push(row.id);
  return columns;
}

describe('the kanban board in the real window', () => {
  it('a card dragged onto a card of another column goes before it, and one dragged to the top of its own column leads it', async () => {
    await seedRenovation();
    await app.browser.refresh();
    await app.get(byRole('button', 'Меню')).waitForDisplayed({ timeout: 30_000 });
    await app.goto('/boards/b');
    await app.get(card('Купить краску')).waitForDisplayed({ timeout: 15_000 });
    expect(await app.texts(cardTitles('Нужно сделать'))).toEqual([
      'Купить краску',
      'Позвонить мастеру',
      'Снять обои',
    ]);

    // While the button is down, the card already stands in the other column, ahead of the one it is over.
    await app.dragOver(card('Купить краску'), card('Выбрать плитку'));
    await expect.poll(() => app.texts(cardTitles('В работе'))).toEqual(['Купить краску', 'Выбрать плитку']);
    expect(await app.text(dragImage)).toBe('Купить краску');
    // Nothing is written until the button comes up.
    expect(storedColumns()).toEqual({ todo: ['paint', 'call', 'strip'], doing: ['tiles'] });
    await app.release();
    await expect.poll(storedColumns).toEqual({ todo: ['call', 'strip'], doing: ['paint', 'tiles'] });
    // The image that followed the pointer settles and goes.
    await app.waitForGone(dragImage, 5_000);
    expect(await app.texts(cardTitles('Нужно сделать'))).toEqual(['Позвонить мастеру', 'Снять обои']);

    await app.dragOver(card('Снять обои'), card('Позвонить мастеру'));
    await app.release();
    await expect
      .poll(() => app.texts(cardTitles('Нужно сделать')))
      .toEqual(['Снять обои', 'Позвонить мастеру']);
    await expect.poll(storedColumns).toEqual({ todo: ['strip', 'call'], doing: ['paint', 'tiles'] });
    await app.waitForGone(dragImage, 5_000);
    // The stored orders are distinct numbers within each column, so the order read back is the one shown.
    const orders = app.storedRows<{ column_id: string; n: number; distinct_orders: number }>(
      "SELECT column_id, count(*) AS n, count(DISTINCT sort_order) AS distinct_orders FROM kanban_cards WHERE board_id = 'b' GROUP BY column_id ORDER BY column_id",
    );
    expect(orders).toEqual([
      { column_id: 'doing', n: 2, distinct_orders: 2 },
      { column_id: 'todo', n: 2, distinct_orders: 2 },
    ]);

    // Neither drag was also a click that opened the card it ended on.
    expect(await app.get(byRole('dialog')).isExisting()).toBe(false);
    expect(await app.route()).toBe('/boards/b');
    await app.screenshot('kanban');
    app.expectNoProblems();
  });
});
