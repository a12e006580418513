import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { addDays, format } from 'date-fns';
import type { Database } from '../data';
import {
  seedBoards,
  seedCards,
  seedCardTags,
  seedColumns,
  seedTag,
  type CardSeed,
} from '../testing/kanbanSeeds';
import { expect, test } from './fixtures';
import { answerDialog, card, column, dragTo, openRoute, pageFaults } from './boardsHelpers';

const SCREENSHOTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/screenshots');

test.use({ colorScheme: 'light' });

const ACCENT = 'rgb(255, 0, 51)';
const MUTED = 'rgb(96, 96, 96)';

// Нужно сделать: Купить краску, Позвонить мастеру, Снять обои · В работе: Выбрать плитку · Готово: —
async function seedRenovation(db: Database, cards: CardSeed[] = []) {
  await seedBoards(db, [
    { id: 'b', title: 'Ремонт' },
    { id: 'other', title: 'Другая' },
  ]);
  await seedColumns(db, [
    { id: 'todo', boardId: 'b', title: 'Нужно сделать', sortOrder: 0 },
    { id: 'doing', boardId: 'b', title: 'В работе', sortOrder: 1024 },
    { id: 'done', boardId: 'b', title: 'Готово', sortOrder: 2048 },
    { id: 'elsewhere', boardId: 'other', title: 'Колонка', sortOrder: 0 },
  ]);
  await seedCards(db, [
    { id: 'paint', boardId: 'b', columnId: 'todo', title: 'Купить краску', sortOrder: 0 },
    { id: 'call', boardId: 'b', columnId: 'todo', title: 'Позвонить мастеру', sortOrder: 1024 },
    { id: 'strip', boardId: 'b', columnId: 'todo', title: 'Снять обои', sortOrder: 2048 },
    { id: 'tiles', boardId: 'b', columnId: 'doing', title: 'Выбрать плитку', sortOrder: 0 },
    { id: 'foreign', boardId: 'other', columnId: 'elsewhere', title: 'Чужая', sortOrder: 0 },
    ...cards,
  ]);
}

async function openRenovation(
  openApp: Parameters<typeof openRoute>[0],
  db: Database,
  route = '/boards/b',
  cards: CardSeed[] = [],
) {
  const page = await openRoute(openApp, route, () => seedRenovation(db, cards));
  await expect(card(page, 'Купить краску')).toBeVisible();
  return page;
}

/** Each column's cards as stored, top to bottom. */
async function storedColumns(db: Database): Promise<Record<string, string[]>> {
  const rows = await db.select<{ id: string; column_id: string }>(
    "SELECT id, column_id FROM kanban_cards WHERE board_id = 'b' AND deleted_at IS NULL ORDER BY sort_order",
  );
  const columns: Record<string, string[]> = {};
  for (const row of rows) (columns[row.column_id] ??= []).push(row.id);
  return columns;
}

const cardTitles = (page: Parameters<typeof column>[0], title: string) =>
  column(page, title).locator('.kanban-card-title');

test.describe('the kanban board', () => {
  test('adds columns and cards with Enter, the field staying open and focused', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRenovation(openApp, db);

    await column(page, 'Готово').getByRole('button', { name: 'Добавить карточку' }).click();
    const field = column(page, 'Готово').getByPlaceholder('Что нужно сделать?');
    await field.fill('Вынести мусор');
    await field.press('Enter');
    await expect(cardTitles(page, 'Готово')).toHaveText(['Вынести мусор']);
    await expect(field).toHaveValue('');
    await expect(field).toBeFocused();
    await page.keyboard.type('Помыть окна');
    await page.keyboard.press('Enter');
    await page.keyboard.type('   ');
    await page.keyboard.press('Enter');
    await expect(cardTitles(page, 'Готово')).toHaveText(['Вынести мусор', 'Помыть окна']);
    await expect(field).toBeFocused();
    await page.keyboard.press('Escape');
    await expect(field).toHaveCount(0);
    expect(
      await db.select(
        "SELECT title, sort_order FROM kanban_cards WHERE column_id = 'done' ORDER BY sort_order",
      ),
    ).toEqual([
      { title: 'Вынести мусор', sort_order: 0 },
      { title: 'Помыть окна', sort_order: 1024 },
    ]);

    await page.getByRole('button', { name: 'Добавить колонку' }).click();
    await expect(page.getByRole('dialog')).toContainText('Новая колонка');
    await answerDialog(page, 'Добавить', 'Архив');
    await expect(page.getByRole('main').getByRole('region')).toHaveText([
      /^Нужно сделать3/,
      /^В работе1/,
      /^Готово2/,
      /^Архив0/,
    ]);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('drags a card to another column and to the top of its own, and a column before another', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRenovation(openApp, db);

    await dragTo(page, card(page, 'Купить краску'), card(page, 'Выбрать плитку'));
    await expect(cardTitles(page, 'В работе')).toHaveText(['Купить краску', 'Выбрать плитку']);
    await page.mouse.up();
    await expect
      .poll(() => storedColumns(db))
      .toEqual({ todo: ['call', 'strip'], doing: ['paint', 'tiles'] });

    await dragTo(page, card(page, 'Снять обои'), card(page, 'Позвонить мастеру'));
    await page.mouse.up();
    await expect(cardTitles(page, 'Нужно сделать')).toHaveText(['Снять обои', 'Позвонить мастеру']);
    await expect
      .poll(() => storedColumns(db))
      .toEqual({ todo: ['strip', 'call'], doing: ['paint', 'tiles'] });
    // Neither drag opened the card it ended on.
    await expect(page.getByRole('dialog')).toHaveCount(0);

    // An empty column takes a card as its only one.
    await dragTo(page, card(page, 'Выбрать плитку'), column(page, 'Готово'));
    await page.mouse.up();
    await expect.poll(() => storedColumns(db)).toMatchObject({ done: ['tiles'] });
    expect(await db.select("SELECT sort_order FROM kanban_cards WHERE id = 'tiles'")).toEqual([
      { sort_order: 0 },
    ]);

    const header = (title: string) => column(page, title).locator('.kanban-column-header');
    await dragTo(page, header('Готово'), header('Нужно сделать'));
    await page.mouse.up();
    await expect(page.getByRole('main').getByRole('region')).toHaveText([
      /^Готово/,
      /^Нужно сделать/,
      /^В работе/,
    ]);
    await expect
      .poll(async () =>
        (
          await db.select<{ id: string }>(
            "SELECT id FROM kanban_columns WHERE board_id = 'b' ORDER BY sort_order",
          )
        ).map((row) => row.id),
      )
      .toEqual(['done', 'todo', 'doing']);
  });

  test('a card dropped back where it started, or a cancelled drag, writes nothing', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRenovation(openApp, db);
    const stamps = () =>
      db.select('SELECT id, column_id, sort_order, updated_at FROM kanban_cards ORDER BY id');
    const before = await stamps();

    const start = await card(page, 'Позвонить мастеру').boundingBox();
    if (!start) throw new Error('the card is not on screen');
    await dragTo(page, card(page, 'Позвонить мастеру'), card(page, 'Выбрать плитку'));
    await expect(cardTitles(page, 'В работе')).toHaveText(['Позвонить мастеру', 'Выбрать плитку']);
    await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2, { steps: 12 });
    await page.mouse.move(start.x + start.width / 2 + 1, start.y + start.height / 2, { steps: 2 });
    await page.mouse.up();
    await expect(cardTitles(page, 'Нужно сделать')).toHaveText([
      'Купить краску',
      'Позвонить мастеру',
      'Снять обои',
    ]);

    await dragTo(page, card(page, 'Купить краску'), card(page, 'Выбрать плитку'));
    await page.keyboard.press('Escape');
    await page.mouse.up();
    await expect(cardTitles(page, 'Нужно сделать')).toHaveText([
      'Купить краску',
      'Позвонить мастеру',
      'Снять обои',
    ]);
    await expect(cardTitles(page, 'В работе')).toHaveText(['Выбрать плитку']);
    expect(await stamps()).toEqual(before);
  });

  test('shows a due date of yesterday in accent colours until the card is ticked', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRenovation(openApp, db);
    const yesterday = format(addDays(new Date(), -1), 'yyyy-MM-dd');

    await card(page, 'Купить краску').click();
    const editor = page.getByRole('dialog');
    await expect(editor.getByRole('textbox', { name: 'Название карточки' })).toBeFocused();
    await editor.getByLabel('Срок').fill(yesterday);
    await expect(editor.getByText('Карточка появится в календаре и на странице «Сегодня».')).toBeVisible();
    await editor.getByRole('button', { name: 'Сохранить' }).click();
    await expect(editor).toHaveCount(0);

    const label = card(page, 'Купить краску').getByTestId('due-label');
    await expect(label).toHaveText('Вчера');
    await expect(label).toHaveCSS('color', ACCENT);
    await expect(label).toHaveCSS(
      'background-color',
      /^(rgba\(255, 0, 51, 0\.15\)|color\(srgb 1 0 0\.2 \/ 0\.15\))$/,
    );

    await card(page, 'Купить краску').hover();
    await card(page, 'Купить краску').getByRole('button', { name: 'Отметить выполненной' }).click();
    await expect(label).toHaveCSS('color', MUTED);
    await expect(
      card(page, 'Купить краску').getByRole('button', { name: 'Отметить невыполненной' }),
    ).toBeVisible();
    // The toggle neither opened the card nor moved it.
    await expect(page.getByRole('dialog')).toHaveCount(0);
    expect(await db.select("SELECT due_date, is_done FROM kanban_cards WHERE id = 'paint'")).toEqual([
      { due_date: yesterday, is_done: 1 },
    ]);
  });

  test('the editor: a new column puts the card last there; an empty title is refused', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRenovation(openApp, db);

    await card(page, 'Купить краску').click();
    await expect(page).toHaveURL(/\?card=paint$/);
    const editor = page.getByRole('dialog');
    await editor.getByRole('button', { name: 'Колонка' }).click();
    await page.getByRole('menuitemradio', { name: 'В работе' }).click();
    await expect(editor.getByRole('button', { name: 'Колонка' })).toHaveText('В работе');
    await editor.getByRole('textbox', { name: 'Название карточки' }).fill('   ');
    await editor.getByRole('button', { name: 'Сохранить' }).click();
    await expect(editor.getByRole('alert')).toHaveText('Добавьте название');
    await editor.getByRole('textbox', { name: 'Название карточки' }).fill(' Купить белую краску ');
    await expect(editor.getByRole('alert')).toHaveCount(0);
    await editor.getByRole('textbox', { name: 'Описание' }).fill('Две банки\n');
    await editor.getByRole('button', { name: 'Сохранить' }).click();

    await expect(page).not.toHaveURL(/card=/);
    await expect(cardTitles(page, 'В работе')).toHaveText(['Выбрать плитку', 'Купить белую краску']);
    await expect(card(page, 'Купить белую краску').getByRole('img', { name: 'Есть описание' })).toBeVisible();
    expect(await storedColumns(db)).toEqual({ todo: ['call', 'strip'], doing: ['tiles', 'paint'] });
    expect(await db.select("SELECT title, description FROM kanban_cards WHERE id = 'paint'")).toEqual([
      { title: 'Купить белую краску', description: 'Две банки' },
    ]);
  });

  test('closing the editor after typing asks first; untouched it closes at once', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRenovation(openApp, db);
    const editor = page.locator('.card-editor');

    await card(page, 'Позвонить мастеру').click();
    await editor.getByRole('button', { name: 'Закрыть' }).click();
    await expect(editor).toHaveCount(0);

    await card(page, 'Позвонить мастеру').click();
    await editor.getByRole('textbox', { name: 'Описание' }).fill('Номер в телефоне');
    await page.keyboard.press('Escape');
    const question = page.getByRole('dialog', { name: 'Закрыть без сохранения?' });
    await expect(question).toContainText('Изменения будут потеряны.');
    await question.getByRole('button', { name: 'Отмена' }).click();
    await expect(editor.getByRole('textbox', { name: 'Описание' })).toHaveValue('Номер в телефоне');

    await editor.getByRole('button', { name: 'Отмена' }).click();
    await question.getByRole('button', { name: 'Закрыть' }).click();
    await expect(editor).toHaveCount(0);
    await expect(page).not.toHaveURL(/card=/);
    expect(await db.select("SELECT description FROM kanban_cards WHERE id = 'call'")).toEqual([
      { description: '' },
    ]);
  });

  test('the address opens the editor of a card of this board only', async ({ openApp, hostDatabase }) => {
    const db = await hostDatabase();
    const page = await openRenovation(openApp, db, '/boards/b?card=strip');
    await expect(page.getByRole('dialog').getByRole('textbox', { name: 'Название карточки' })).toHaveValue(
      'Снять обои',
    );
    // Opening from the address and closing leave no history entries of their own.
    await page.getByRole('dialog').getByRole('button', { name: 'Закрыть' }).click();
    await expect(page).toHaveURL(/#\/boards\/b$/);
    // Back leads past the board to the page before it, not to an address that opens the editor again.
    await page.goBack();
    await expect(page).toHaveURL(/#\/today$/);
    await expect(page.getByRole('dialog')).toHaveCount(0);

    for (const cardId of ['foreign', 'nowhere']) {
      await page.goto(new URL(`/#/boards/b?card=${cardId}`, page.url()).href);
      await expect(card(page, 'Купить краску')).toBeVisible();
      await expect(page.getByRole('dialog')).toHaveCount(0);
    }
  });
});

test.describe('a large board', () => {
  test('shows the cards of a long column and of a far column as they are scrolled into view', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const columns = Array.from({ length: 8 }, (_, c) => ({
      id: `c${c}`,
      boardId: 'big',
      title: `Колонка ${c + 1}`,
      sortOrder: c * 1024,
    }));
    const cards = columns.flatMap((column) =>
      Array.from({ length: 60 }, (_, k) => ({
        id: `${column.id}-${k}`,
        boardId: 'big',
        columnId: column.id,
        title: `${column.title}, карточка ${k + 1}`,
        sortOrder: k * 1024,
      })),
    );
    const page = await openRoute(openApp, '/boards/big', async () => {
      await seedBoards(db, [{ id: 'big', title: 'Большая' }]);
      await seedColumns(db, columns);
      await seedCards(db, cards);
    });
    const first = column(page, 'Колонка 1');
    await expect(card(page, 'Колонка 1, карточка 1')).toBeVisible();
    await expect(first.locator('.kanban-column-count')).toHaveText('60');
    // Far down the first column and far to the side, nothing is drawn yet.
    await expect(card(page, 'Колонка 1, карточка 60')).toHaveCount(0);
    await expect(card(page, 'Колонка 8, карточка 1')).toHaveCount(0);

    await first.locator('.kanban-column-cards').evaluate((list) => {
      list.scrollTop = list.scrollHeight;
    });
    await expect(card(page, 'Колонка 1, карточка 60')).toBeInViewport();
    await expect(card(page, 'Колонка 1, карточка 1')).toHaveCount(0);

    await page.getByTestId('kanban-board').evaluate((row) => {
      row.scrollLeft = row.scrollWidth;
    });
    await expect(card(page, 'Колонка 8, карточка 1')).toBeInViewport();
    await card(page, 'Колонка 8, карточка 1').click();
    await expect(page.getByRole('dialog').getByRole('textbox', { name: 'Название карточки' })).toHaveValue(
      'Колонка 8, карточка 1',
    );
  });
});

for (const theme of ['light', 'dark'] as const) {
  test.describe(`kanban screenshot, ${theme}`, () => {
    test.use({ colorScheme: theme, locale: 'ru-RU' });

    test(`kanban board, ${theme}`, async ({ openApp, hostDatabase }) => {
      const db = await hostDatabase();
      const day = (offset: number) => format(addDays(new Date(), offset), 'yyyy-MM-dd');
      const page = await openRoute(openApp, '/boards/b', async () => {
        await seedRenovation(db, [
          {
            id: 'k1',
            boardId: 'b',
            columnId: 'todo',
            title: 'Заказать двери',
            sortOrder: 3000,
            dueDate: day(-2),
          },
          {
            id: 'k2',
            boardId: 'b',
            columnId: 'todo',
            title: 'Согласовать смету',
            sortOrder: 4000,
            dueDate: day(0),
          },
          {
            id: 'k3',
            boardId: 'b',
            columnId: 'doing',
            title: 'Шпаклёвка стен',
            sortOrder: 1000,
            dueDate: day(1),
          },
          {
            id: 'k4',
            boardId: 'b',
            columnId: 'doing',
            title: 'Электрика на кухне',
            description: 'Три розетки у стола',
            sortOrder: 2000,
            dueDate: day(12),
          },
          {
            id: 'k5',
            boardId: 'b',
            columnId: 'done',
            title: 'Демонтаж',
            sortOrder: 0,
            isDone: true,
            dueDate: day(-5),
          },
          { id: 'k6', boardId: 'b', columnId: 'done', title: 'Вывоз мусора', sortOrder: 1024, isDone: true },
          { id: 'k7', boardId: 'b', columnId: 'done', title: 'Замеры', sortOrder: 2048, isDone: true },
          { id: 'k8', boardId: 'b', columnId: 'todo', title: '', sortOrder: 5000 },
        ]);
        await seedTag(db, 't1', 'кухня');
        await seedTag(db, 't2', 'срочно');
        await seedCardTags(db, [
          ['k4', 't1'],
          ['k2', 't2'],
          ['tiles', 't1'],
        ]);
      });
      await expect(page.locator('.kanban-card')).toHaveCount(12);
      await expect(card(page, 'Согласовать смету').getByTestId('due-label')).toHaveText('Сегодня');
      mkdirSync(SCREENSHOTS, { recursive: true });
      await page.mouse.move(0, 0);
      await page.screenshot({ path: path.join(SCREENSHOTS, `kanban-board-${theme}.png`) });
    });
  });
}
