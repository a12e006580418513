import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Database } from '../data';
import { seedBoards, seedBoardTags, seedCards, seedColumns, seedTag } from '../testing/kanbanSeeds';
import { expect, test } from './fixtures';
import { answerDialog, boardTile, openRoute, titleField, pageFaults } from './boardsHelpers';

const SCREENSHOTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/screenshots');

test.use({ colorScheme: 'light' });

async function storedBoards(db: Database) {
  return db.select<{ title: string; updated_at: number }>(
    'SELECT title, updated_at FROM boards WHERE deleted_at IS NULL ORDER BY created_at',
  );
}

test.describe('the boards page', () => {
  test('creates a board of each kind, opens it and lists it newest first', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const page = await openRoute(openApp, '/today');
    const db = await hostDatabase();
    await page.getByRole('link', { name: 'Доски' }).click();
    await expect(page.getByText('Досок пока нет')).toBeVisible();

    for (const [kind, title] of [
      ['Kanban', 'Новая Kanban-доска'],
      ['Рисование', 'Новый рисунок'],
      ['Схема', 'Новая схема'],
    ] as const) {
      await page.getByRole('button', { name: 'Новая доска' }).click();
      await page.getByRole('menuitem', { name: kind }).click();
      await expect(titleField(page)).toHaveValue(title);
      // Exact: the drawing canvas has buttons of its own with "назад" in their names.
      await page.getByRole('button', { name: 'Назад', exact: true }).click();
      await expect(boardTile(page, title)).toContainText(`${kind} · меньше минуты назад`);
    }

    await expect(page.locator('.board-tile-title')).toHaveText([
      'Новая схема',
      'Новый рисунок',
      'Новая Kanban-доска',
    ]);
    // Only the kanban board has columns.
    await boardTile(page, 'Новая Kanban-доска').click();
    await expect(page.getByRole('main').getByRole('region')).toHaveText([
      /Нужно сделать/,
      /В работе/,
      /Готово/,
    ]);
    await page.getByRole('button', { name: 'Назад' }).click();
    await boardTile(page, 'Новый рисунок').click();
    await expect(page.locator('[data-drawing-canvas]')).toBeVisible();
    await expect(page.locator('.kanban-column')).toHaveCount(0);
    expect(await db.select('SELECT count(*) AS n FROM kanban_columns')).toEqual([{ n: 3 }]);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('renames from the tile menu and from the header, where blank text gives the old title back', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/boards', () => seedBoards(db, [{ id: 'b', title: 'Ремонт' }]));

    await boardTile(page, 'Ремонт').getByRole('button', { name: 'Ещё' }).click();
    await page.getByRole('menuitem', { name: 'Переименовать' }).click();
    await answerDialog(page, 'Сохранить', '  Дача  ');
    await expect(boardTile(page, 'Дача')).toBeVisible();
    // The menu's items open nothing behind them.
    await expect(page).toHaveURL(/#\/boards$/);

    await boardTile(page, 'Дача').click();
    await titleField(page).fill('   ');
    await titleField(page).press('Enter');
    await expect(titleField(page)).toHaveValue('Дача');
    await expect(titleField(page)).not.toBeFocused();
    expect((await storedBoards(db)).map((b) => b.title)).toEqual(['Дача']);

    await titleField(page).fill(' Дача у озера ');
    await titleField(page).press('Escape');
    await expect(titleField(page)).toHaveValue('Дача');

    await titleField(page).fill(' Дача у озера ');
    await page.getByRole('button', { name: 'Назад' }).click();
    await expect(boardTile(page, 'Дача у озера')).toBeVisible();
    expect((await storedBoards(db)).map((b) => b.title)).toEqual(['Дача у озера']);
  });

  test('shows only boards with every selected tag', async ({ openApp, hostDatabase }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/boards', async () => {
      await seedBoards(db, [
        { id: 'both', title: 'Обе', at: 3 },
        { id: 'work', title: 'Работа', at: 2 },
        { id: 'none', title: '', at: 1 },
      ]);
      await seedTag(db, 't-work', 'работа');
      await seedTag(db, 't-urgent', 'срочно');
      await seedBoardTags(db, [
        ['both', 't-work'],
        ['both', 't-urgent'],
        ['work', 't-work'],
      ]);
    });

    await expect(page.locator('.board-tile-title')).toHaveText(['Обе', 'Работа', 'Без названия']);
    await page.getByRole('button', { name: 'работа', exact: true }).click();
    await expect(page.locator('.board-tile-title')).toHaveText(['Обе', 'Работа']);
    await page.getByRole('button', { name: 'срочно', exact: true }).click();
    await expect(page.locator('.board-tile-title')).toHaveText(['Обе']);

    await db.execute("UPDATE board_tags SET deleted_at = 5 WHERE board_id = 'both'");
    await page.getByRole('link', { name: 'Заметки' }).click();
    await page.getByRole('link', { name: 'Доски' }).click();
    // The selection is the visit's own: a new visit starts with none.
    await expect(page.locator('.board-tile-title')).toHaveText(['Обе', 'Работа', 'Без названия']);
    await page.getByRole('button', { name: 'работа', exact: true }).click();
    await expect(page.locator('.board-tile-title')).toHaveText(['Работа']);
    // With its last board gone, the selected tag is still offered, so the selection can be undone.
    await boardTile(page, 'Работа').getByRole('button', { name: 'Ещё' }).click();
    await page.getByRole('menuitem', { name: 'Удалить' }).click();
    await answerDialog(page, 'Удалить');
    await expect(page.getByText('Ничего не найдено')).toBeVisible();
    await expect(page.getByText('Нет досок со всеми выбранными тегами.')).toBeVisible();
    await page.getByRole('button', { name: 'работа', exact: true }).click();
    await expect(page.locator('.board-tile-title')).toHaveText(['Обе', 'Без названия']);
  });

  test('deleting a board from its header takes its cards out of the calendar lists', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/boards/b', async () => {
      await seedBoards(db, [{ id: 'b', title: 'Переезд' }]);
      await seedColumns(db, [{ id: 'c', boardId: 'b', sortOrder: 0 }]);
      await seedCards(db, [
        { id: 'k', boardId: 'b', columnId: 'c', title: 'Коробки', sortOrder: 0, dueDate: '2025-03-05' },
      ]);
    });
    const dueCards = () =>
      db.select<{ id: string }>(
        `SELECT c.id FROM kanban_cards c JOIN boards b ON b.id = c.board_id
         WHERE c.deleted_at IS NULL AND b.deleted_at IS NULL AND c.due_date BETWEEN '2025-03-01' AND '2025-03-31'`,
      );
    await expect(page.getByRole('button', { name: 'Коробки' })).toBeVisible();
    expect(await dueCards()).toEqual([{ id: 'k' }]);

    await page.getByRole('button', { name: 'Ещё' }).click();
    await page.getByRole('menuitem', { name: 'Удалить доску' }).click();
    await expect(page.getByRole('dialog')).toContainText('Удалить доску «Переезд»?');
    await answerDialog(page, 'Удалить');

    await expect(page).toHaveURL(/#\/boards$/);
    await expect(page.getByText('Досок пока нет')).toBeVisible();
    expect(await dueCards()).toEqual([]);

    await page.goto(new URL('/#/boards/b', page.url()).href);
    await expect(page.getByText('Доска не найдена')).toBeVisible();
    await expect(page.getByText('Возможно, её удалили.')).toBeVisible();
  });
});

for (const theme of ['light', 'dark'] as const) {
  test.describe(`boards page screenshot, ${theme}`, () => {
    test.use({ colorScheme: theme });

    test(`boards page, ${theme}`, async ({ openApp, hostDatabase }) => {
      const db = await hostDatabase();
      const now = Date.now();
      const page = await openRoute(openApp, '/boards', async () => {
        await seedBoards(db, [
          { id: 'b1', title: 'Ремонт квартиры', at: now - 4 * 60_000 },
          { id: 'b2', kind: 'diagram', title: 'Процесс найма', at: now - 3 * 3_600_000 },
          { id: 'b3', kind: 'drawing', title: 'Эскиз кухни', at: now - 2 * 86_400_000 },
          { id: 'b4', title: 'Запуск сайта', at: now - 40 * 86_400_000 },
          { id: 'b5', kind: 'drawing', title: '', at: now - 400 * 86_400_000 },
        ]);
        await seedTag(db, 't1', 'дом');
        await seedTag(db, 't2', 'работа');
        await seedBoardTags(db, [
          ['b1', 't1'],
          ['b3', 't1'],
          ['b2', 't2'],
          ['b4', 't2'],
        ]);
      });
      await expect(page.locator('.board-tile')).toHaveCount(5);
      await expect(boardTile(page, 'Ремонт квартиры')).toContainText('Kanban · 4 минуты назад');
      mkdirSync(SCREENSHOTS, { recursive: true });
      await page.screenshot({ path: path.join(SCREENSHOTS, `boards-page-${theme}.png`) });
    });
  });
}
