import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from '@playwright/test';
import type { Database } from '../data';
import { seedEvents } from '../testing/calendarSeeds';
import { seedBoards, seedCards, seedColumns } from '../testing/kanbanSeeds';
import { openRoute, pageFaults } from './boardsHelpers';
import { expect, test } from './fixtures';

const SCREENSHOTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/screenshots');

/** The local date `days` from today, as the page computes it in the same time zone. */
function localDay(days = 0): string {
  const date = new Date();
  date.setDate(date.getDate() + days);
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

async function seedDueCard(
  db: Database,
  card: { id: string; title: string; board: string; dueDate: string },
) {
  const boardId = `b-${card.id}`;
  await seedBoards(db, [{ id: boardId, title: card.board }]);
  await seedColumns(db, [{ id: `col-${card.id}`, boardId, title: 'Нужно сделать', sortOrder: 1 }]);
  await seedCards(db, [
    {
      id: card.id,
      boardId,
      columnId: `col-${card.id}`,
      title: card.title,
      dueDate: card.dueDate,
      sortOrder: 1,
    },
  ]);
}

const panel = (page: Page, title: string | RegExp) =>
  page.getByRole('main').getByRole('region', { name: title });
const heading = (page: Page) => page.getByRole('main').getByRole('heading', { level: 1 });
const dailyBody = (page: Page) => page.getByRole('region', { name: 'Дневная заметка' }).locator('.nv-editor');

test.describe('Today page', () => {
  test('another day shows its weekday and a way back; stepping days replaces the address', async ({
    openApp,
    pageProblems,
  }) => {
    const page = await openRoute(openApp, '/today?date=2025-03-06');
    await expect(heading(page)).toHaveText('Четверг');
    await expect(page.getByText('6 марта 2025', { exact: true })).toBeVisible();
    await expect(panel(page, /^Просрочено/)).toHaveCount(0);
    const historyLength = await page.evaluate(() => history.length);

    await page.getByRole('button', { name: 'Следующий день' }).click();
    await expect(heading(page)).toHaveText('Пятница');
    expect(page.url()).toMatch(/#\/today\?date=2025-03-07$/);

    await page.getByRole('button', { name: 'Сегодня', exact: true }).click();
    await expect(heading(page)).toHaveText('Сегодня');
    expect(page.url()).toMatch(/#\/today$/);
    await expect(page.getByRole('button', { name: 'Сегодня', exact: true })).toHaveCount(0);

    await page.getByRole('button', { name: 'Предыдущий день' }).click();
    await page.getByRole('button', { name: 'Следующий день' }).click();
    await expect(heading(page)).toHaveText('Сегодня');
    expect(page.url()).toMatch(/#\/today$/);
    expect(await page.evaluate(() => history.length)).toBe(historyLength);

    await page.goto(new URL('/#/today?date=2025-02-30', page.url()).href);
    await expect(heading(page)).toHaveText('Сегодня');
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('blank text in an empty day makes no daily note; a letter makes "daily:" + the date', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/today?date=2025-03-06');
    const stored = () =>
      db.select<{ title: string; content: string; daily_date: string }>(
        "SELECT title, content, daily_date FROM notes WHERE id = 'daily:2025-03-06'",
      );

    await dailyBody(page).click();
    await page.keyboard.type('   ');
    // Past the quiet time, and away from the page, which writes anything pending too.
    await page.waitForTimeout(1000);
    await page.getByRole('button', { name: 'Следующий день' }).click();
    await expect(heading(page)).toHaveText('Пятница');
    expect(await stored()).toEqual([]);

    await page.getByRole('button', { name: 'Предыдущий день' }).click();
    await expect(heading(page)).toHaveText('Четверг');
    // Leaving the day at once, and coming straight back, still finds what was typed there.
    await dailyBody(page).click();
    await page.keyboard.type('Итоги');
    await page.getByRole('button', { name: 'Следующий день' }).click();
    await page.getByRole('button', { name: 'Предыдущий день' }).click();
    await expect(dailyBody(page)).toHaveText('Итоги');
    await expect
      .poll(stored)
      .toEqual([{ title: '6 марта 2025', content: 'Итоги', daily_date: '2025-03-06' }]);
    expect(await db.select("SELECT id FROM notes WHERE id <> 'daily:2025-03-06'")).toEqual([]);

    await page.getByRole('link', { name: 'Открыть как заметку' }).click();
    await expect(page.getByRole('textbox', { name: 'Название' })).toHaveValue('6 марта 2025');
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('the panels add an event and a note on the shown day', async ({ openApp, pageProblems }) => {
    const page = await openRoute(openApp, '/today?date=2025-03-06');
    await expect(panel(page, 'План на день')).toContainText('Ни встреч, ни задач');

    await page.getByRole('button', { name: 'Добавить событие' }).click();
    const editor = page.getByRole('dialog', { name: 'Новое событие' });
    await expect(editor.getByLabel('Начало')).toHaveValue('2025-03-06');
    await editor.getByRole('textbox', { name: 'Название' }).fill('Встреча с заказчиком');
    await editor.getByRole('textbox', { name: 'Название' }).press('Enter');
    await expect(panel(page, 'План на день').getByRole('listitem')).toHaveText([/Встреча с заказчиком/]);

    await page.getByRole('button', { name: 'Новая заметка к этому дню' }).click();
    await expect(page.getByRole('textbox', { name: 'Название' })).toHaveValue('Заметка — 6 марта 2025');
    await page.goBack();
    await expect(panel(page, 'Заметки дня').getByRole('link')).toHaveText(['Заметка — 6 марта 2025']);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('an undone task from two days ago is overdue until it is ticked', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/today', async () => {
      await seedEvents(db, [
        { id: 'late', kind: 'task', title: 'Сдать отчёт', startDate: localDay(-2) },
        { id: 'done', kind: 'task', title: 'Уже сделано', startDate: localDay(-3), isDone: true },
      ]);
    });

    const overdue = panel(page, 'Просрочено · 1');
    await expect(overdue).toBeVisible();
    await expect(overdue.getByRole('listitem')).toHaveCount(1);
    await expect(overdue.getByRole('button', { name: /Сдать отчёт/ })).toBeVisible();

    await overdue.getByRole('checkbox', { name: 'Отметить выполненной' }).click();
    await expect(panel(page, /^Просрочено/)).toHaveCount(0);
    expect(await db.select("SELECT is_done FROM events WHERE id = 'late'")).toEqual([{ is_done: 1 }]);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('the plan of the day lists a meeting with its time and a card due that day', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/today', async () => {
      await seedEvents(db, [
        { id: 'standup', title: 'Планёрка', startDate: localDay(), startTime: '09:00', endTime: '09:30' },
      ]);
      await seedDueCard(db, { id: 'c1', title: 'Макет главной', board: 'Сайт', dueDate: localDay() });
    });

    const plan = panel(page, 'План на день');
    await expect(plan.getByRole('listitem')).toHaveText([
      /^Срок\s*Макет главной\s*Сайт$/,
      /^09:00–09:30\s*Планёрка$/,
    ]);

    await plan.getByRole('button', { name: 'Отметить выполненной' }).click();
    await expect(plan.getByRole('button', { name: 'Отметить невыполненной' })).toBeVisible();
    expect(await db.select("SELECT is_done FROM kanban_cards WHERE id = 'c1'")).toEqual([{ is_done: 1 }]);

    await plan.getByRole('button', { name: /Планёрка/ }).click();
    await expect(page.getByRole('dialog', { name: 'Событие' })).toBeVisible();
    expect(pageFaults(pageProblems)).toEqual([]);
  });
});

for (const theme of ['light', 'dark'] as const) {
  test.describe(`Today page screenshot, ${theme}`, () => {
    test.use({ colorScheme: theme });

    test(`a busy day, ${theme}`, async ({ openApp, hostDatabase }) => {
      const db = await hostDatabase();
      const page = await openRoute(openApp, '/today', async () => {
        await seedEvents(db, [
          { id: 'e1', title: 'Планёрка', startDate: localDay(), startTime: '09:00', endTime: '09:30' },
          { id: 'e2', title: 'Обед с Анной', startDate: localDay(), startTime: '13:00', color: '#d6409f' },
          { id: 'e3', kind: 'task', title: 'Отправить счёт', startDate: localDay(), isDone: true },
          { id: 'e4', kind: 'task', title: 'Позвонить в банк', startDate: localDay(), startTime: '16:00' },
          { id: 'e5', title: 'Конференция', startDate: localDay(-1), endDate: localDay(2), color: '#6e56cf' },
          { id: 'e6', title: 'Ретроспектива', startDate: localDay(3), startTime: '11:00', endTime: '12:00' },
          { id: 'e7', kind: 'task', title: 'Продлить домен', startDate: localDay(5) },
          { id: 'e8', kind: 'task', title: 'Сдать отчёт', startDate: localDay(-2) },
        ]);
        await seedDueCard(db, { id: 'c1', title: 'Макет главной', board: 'Сайт', dueDate: localDay() });
        await seedDueCard(db, {
          id: 'c2',
          title: 'Обновить зависимости',
          board: 'Бэкенд',
          dueDate: localDay(-4),
        });
        const now = Date.now();
        const notes: [string, string, string, number][] = [
          ['n1', 'Идеи для отпуска', 'Море, горы.', now - 5 * 60_000],
          ['n2', 'Список покупок', 'Хлеб', now - 3 * 3_600_000],
          ['n3', 'Протокол планёрки', 'Решили…', now - 26 * 3_600_000],
          ['n4', 'Книги', '', now - 6 * 86_400_000],
        ];
        for (const [id, title, content, at] of notes) {
          await db.execute(
            'INSERT INTO notes (id, title, content, created_at, updated_at) VALUES ($1, $2, $3, $4, $4)',
            [id, title, content, at],
          );
        }
        await db.execute(
          `INSERT INTO note_calendar_links (id, note_id, event_id, created_at, updated_at)
           VALUES ('l1', 'n3', 'e1', 0, 0)`,
        );
        await db.execute(
          `INSERT INTO notes (id, title, content, daily_date, created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $5)`,
          [
            `daily:${localDay()}`,
            'День',
            '## Главное\n\n- [x] Разобрать почту\n- [ ] Подготовить презентацию\n\nПосле обеда — [[Список покупок]].',
            localDay(),
            now,
          ],
        );
      });
      await expect(panel(page, 'Просрочено · 2')).toBeVisible();
      await expect(panel(page, 'Ближайшие 7 дней').getByRole('listitem')).toHaveCount(3);
      await expect(panel(page, 'Недавние заметки').getByRole('listitem')).toHaveCount(4);
      await expect(dailyBody(page)).toContainText('Подготовить презентацию');
      // Tall enough for every panel of the side column.
      await page.setViewportSize({ width: 1280, height: 1120 });
      mkdirSync(SCREENSHOTS, { recursive: true });
      await page.screenshot({ path: path.join(SCREENSHOTS, `today-${theme}.png`) });
    });
  });
}
