import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Locator, Page } from '@playwright/test';
import type { Database } from '../data';
import { seedEvents } from '../testing/calendarSeeds';
import { seedBoards, seedCards, seedColumns } from '../testing/kanbanSeeds';
import { openRoute, pageFaults } from './boardsHelpers';
import { expect, test } from './fixtures';

const SCREENSHOTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/screenshots');

test.use({ colorScheme: 'light' });

async function seedNote(
  db: Database,
  note: { id: string; title: string; content?: string; dailyDate?: string },
) {
  await db.execute(
    'INSERT INTO notes (id, title, content, daily_date, created_at, updated_at) VALUES ($1, $2, $3, $4, 0, 0)',
    [note.id, note.title, note.content ?? '', note.dailyDate ?? null],
  );
}

async function seedLink(db: Database, noteId: string, target: { date: string } | { eventId: string }) {
  await db.execute(
    `INSERT INTO note_calendar_links (id, note_id, event_id, date, created_at, updated_at)
     VALUES ('link-' || $1 || '-' || coalesce($2, $3), $1, $2, $3, 0, 0)`,
    [noteId, 'eventId' in target ? target.eventId : null, 'date' in target ? target.date : null],
  );
}

async function seedCardOn(db: Database, dueDate: string) {
  await seedBoards(db, [{ id: 'b', title: 'Ремонт' }]);
  await seedColumns(db, [{ id: 'todo', boardId: 'b', title: 'Нужно сделать', sortOrder: 0 }]);
  await seedCards(db, [
    { id: 'paint', boardId: 'b', columnId: 'todo', title: 'Купить краску', sortOrder: 0, dueDate },
  ]);
}

const weeks = (page: Page) => page.locator('.month-week');
const day = (page: Page, date: string) => page.locator(`.month-day[data-date="${date}"]`);
const chips = (page: Page, title: string) =>
  page.locator('.month-grid .occurrence-chip').filter({ has: page.getByRole('button', { name: title }) });
const editor = (page: Page) => page.getByRole('dialog', { name: 'Новое событие' });

async function cornerRadii(chip: Locator) {
  return chip.evaluate((element) => {
    const style = getComputedStyle(element);
    return {
      left: [style.borderTopLeftRadius, style.borderBottomLeftRadius],
      right: [style.borderTopRightRadius, style.borderBottomRightRadius],
    };
  });
}

/** Presses in the lower part of a day (clear of its items), moves onto another day and lets go there. */
async function dragAcrossDays(page: Page, from: Locator, to: Locator) {
  const start = await from.boundingBox();
  const end = await to.boundingBox();
  if (!start || !end) throw new Error('the days are not on screen');
  await page.mouse.move(start.x + start.width / 2, start.y + start.height - 8);
  await page.mouse.down();
  await page.mouse.move(end.x + end.width / 2, end.y + end.height - 8, { steps: 10 });
  await page.mouse.up();
}

test.describe('the month calendar', () => {
  test('draws a week row per week of the month and pages through months in place', async ({
    openApp,
    pageProblems,
  }) => {
    const page = await openRoute(openApp, '/calendar?month=2027-02');
    await expect(page.getByRole('heading', { name: 'Февраль 2027' })).toBeVisible();
    // February 2027 starts on a Monday and has 28 days.
    await expect(weeks(page)).toHaveCount(4);
    await expect(page.locator('.month-day').first()).toHaveAttribute('data-date', '2027-02-01');
    await expect(page.locator('.month-weekday')).toHaveText(['Пн', 'Вт', 'Ср', 'Чт', 'Пт', 'Сб', 'Вс']);

    await page.getByRole('button', { name: 'Следующий месяц' }).click();
    await expect(page.getByRole('heading', { name: 'Март 2027' })).toBeVisible();
    expect(new URL(page.url()).hash).toBe('#/calendar?month=2027-03');
    await expect(weeks(page)).toHaveCount(5);

    // March 2026 starts on a Sunday and has 31 days.
    await page.goto(new URL('/#/calendar?month=2026-03', page.url()).href);
    await expect(page.getByRole('heading', { name: 'Март 2026' })).toBeVisible();
    await expect(weeks(page)).toHaveCount(6);
    await page.getByRole('button', { name: 'Предыдущий месяц' }).click();
    await expect(page.getByRole('heading', { name: 'Февраль 2026' })).toBeVisible();
    await expect(weeks(page)).toHaveCount(5);

    await page.getByRole('button', { name: 'Сегодня' }).click();
    const now = new Date();
    const thisMonth = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}`;
    expect(new URL(page.url()).hash).toBe(`#/calendar?month=${thisMonth}`);
    await expect(page.locator('.month-day-today')).toHaveCount(1);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('a Friday-to-Tuesday event is drawn in two rows, cut square where it breaks', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/calendar?month=2026-03', () =>
      seedEvents(db, [{ id: 'trip', title: 'Поездка', startDate: '2026-03-06', endDate: '2026-03-10' }]),
    );
    const segments = chips(page, 'Поездка');
    await expect(segments).toHaveCount(2);
    await expect(weeks(page).nth(1).locator('.occurrence-chip')).toHaveCount(1);
    await expect(weeks(page).nth(2).locator('.occurrence-chip')).toHaveCount(1);

    // Friday to Sunday in the first row, Monday to Tuesday in the second.
    const first = await segments.nth(0).boundingBox();
    const second = await segments.nth(1).boundingBox();
    const friday = await day(page, '2026-03-06').boundingBox();
    const tuesday = await day(page, '2026-03-10').boundingBox();
    if (!first || !second || !friday || !tuesday) throw new Error('not drawn');
    expect(first.x).toBeGreaterThanOrEqual(friday.x);
    expect(first.x).toBeLessThan(friday.x + 8);
    expect(second.x + second.width).toBeLessThanOrEqual(tuesday.x + tuesday.width);
    expect(second.x + second.width).toBeGreaterThan(tuesday.x + tuesday.width - 8);

    expect(await cornerRadii(segments.nth(0))).toEqual({ left: ['4px', '4px'], right: ['0px', '0px'] });
    expect(await cornerRadii(segments.nth(1))).toEqual({ left: ['0px', '0px'], right: ['4px', '4px'] });
    await expect(segments.nth(0)).toHaveCSS('background-color', 'rgb(0, 144, 255)');
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('a day with more items than lanes shows what fits and how many more there are', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/calendar?month=2026-03', () =>
      seedEvents(db, [
        ...[1, 2, 3, 4, 5].map((n) => ({ id: `w${n}`, title: `Дело ${n}`, startDate: '2026-03-11' })),
        ...[1, 2, 3].map((n) => ({ id: `f${n}`, title: `Встреча ${n}`, startDate: '2026-03-20' })),
      ]),
    );
    // Six rows sharing this window are 118 px high each: room for three lanes.
    await page.setViewportSize({ width: 1280, height: 880 });
    const row = await weeks(page).first().boundingBox();
    expect(row?.height).toBeGreaterThanOrEqual(106);
    expect(row?.height).toBeLessThan(130);

    const crowdedWeek = weeks(page).nth(2);
    await expect(crowdedWeek.locator('.occurrence-chip')).toHaveCount(2);
    await expect(crowdedWeek.getByRole('button', { name: 'Дело 1' })).toBeVisible();
    await expect(crowdedWeek.getByRole('button', { name: 'Дело 2' })).toBeVisible();
    await expect(crowdedWeek.getByRole('button', { name: '+3 ещё' })).toBeVisible();
    // A week that needs exactly the three lanes it has shows them all.
    const fullWeek = weeks(page).nth(3);
    await expect(fullWeek.locator('.occurrence-chip')).toHaveCount(3);
    await expect(fullWeek.locator('.month-more')).toHaveCount(0);

    // A taller window makes room for all five.
    await page.setViewportSize({ width: 1280, height: 1100 });
    await expect(crowdedWeek.locator('.occurrence-chip')).toHaveCount(5);
    await expect(crowdedWeek.locator('.month-more')).toHaveCount(0);

    await page.setViewportSize({ width: 1280, height: 880 });
    await crowdedWeek.getByRole('button', { name: '+3 ещё' }).click();
    const dialog = page.getByRole('dialog', { name: 'Среда, 11 марта' });
    await expect(dialog.locator('.occurrence-chip-title')).toHaveText([
      'Дело 1',
      'Дело 2',
      'Дело 3',
      'Дело 4',
      'Дело 5',
    ]);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('pressing on a day and dragging to another opens a new event over those days', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const page = await openRoute(openApp, '/calendar?month=2026-03');
    await expect(weeks(page)).toHaveCount(6);

    // Tuesday 10 March to the Thursday of the next week.
    await dragAcrossDays(page, day(page, '2026-03-10'), day(page, '2026-03-19'));
    await expect(editor(page)).toBeVisible();
    await expect(editor(page).getByLabel('Начало')).toHaveValue('2026-03-10');
    await expect(editor(page).getByLabel('Окончание')).toHaveValue('2026-03-19');
    await expect(page.locator('.month-day-selected')).toHaveCount(0);
    await editor(page).getByRole('textbox', { name: 'Название' }).fill('Командировка');
    await editor(page).getByRole('button', { name: 'Сохранить' }).click();
    await expect(chips(page, 'Командировка')).toHaveCount(2);
    const db = await hostDatabase();
    expect(await db.select('SELECT start_date, end_date FROM events WHERE deleted_at IS NULL')).toEqual([
      { start_date: '2026-03-10', end_date: '2026-03-19' },
    ]);

    // Backwards gives the same days.
    await dragAcrossDays(page, day(page, '2026-03-26'), day(page, '2026-03-17'));
    await expect(editor(page).getByLabel('Начало')).toHaveValue('2026-03-17');
    await expect(editor(page).getByLabel('Окончание')).toHaveValue('2026-03-26');
    await editor(page).getByRole('button', { name: 'Отмена' }).click();

    // A plain click on a day is a new event of that one day.
    await dragAcrossDays(page, day(page, '2026-03-04'), day(page, '2026-03-04'));
    await expect(editor(page).getByLabel('Начало')).toHaveValue('2026-03-04');
    await expect(editor(page).getByLabel('Окончание')).toHaveValue('2026-03-04');
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('ticking a card item marks the card done on its board', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/calendar?month=2026-03', () => seedCardOn(db, '2026-03-12'));
    const chip = chips(page, 'Купить краску');
    await expect(chip).toHaveAttribute('title', 'Купить краску — доска «Ремонт»');
    await expect(chip).toHaveCSS('background-color', 'rgb(142, 78, 198)');

    await chip.getByRole('checkbox', { name: 'Отметить выполненной' }).click();
    await expect(chip.getByRole('checkbox', { name: 'Отметить невыполненной' })).toBeChecked();
    await expect(chip).toHaveCSS('opacity', '0.6');
    await expect(chip.locator('.occurrence-chip-title')).toHaveCSS('text-decoration-line', 'line-through');
    // Ticking neither opens the card nor starts a new event.
    await expect(page.getByRole('dialog')).toHaveCount(0);
    expect(new URL(page.url()).hash).toBe('#/calendar?month=2026-03');
    expect(await db.select("SELECT is_done FROM kanban_cards WHERE id = 'paint'")).toEqual([{ is_done: 1 }]);

    await chip.getByRole('button', { name: 'Купить краску' }).click();
    await expect(page).toHaveURL(/#\/boards\/b\?card=paint$/);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test("the day dialog lists the day's items and notes and adds a note to the day", async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/calendar?month=2026-03', async () => {
      await seedEvents(db, [
        {
          id: 'stand',
          title: 'Планёрка',
          startDate: '2026-03-02',
          startTime: '09:30',
          rrule: 'FREQ=WEEKLY;BYDAY=TH',
        },
        { id: 'conf', title: 'Конференция', startDate: '2026-03-11', endDate: '2026-03-13' },
        { id: 'report', title: 'Отчёт', kind: 'task', startDate: '2026-03-12', isDone: true },
      ]);
      await seedNote(db, {
        id: 'daily:2026-03-12',
        title: '12 марта 2026',
        content: 'Итоги',
        dailyDate: '2026-03-12',
      });
      await seedNote(db, { id: 'n-day', title: 'Список покупок' });
      await seedLink(db, 'n-day', { date: '2026-03-12' });
      await seedNote(db, { id: 'n-event', title: 'Протокол планёрки' });
      await seedLink(db, 'n-event', { eventId: 'stand' });
      // An empty daily note is not a note of its day.
      await seedNote(db, { id: 'daily:2026-03-13', title: '13 марта 2026', dailyDate: '2026-03-13' });
    });
    const badge = day(page, '2026-03-12').getByTitle('Заметки дня');
    await expect(badge).toHaveText('2');
    await expect(day(page, '2026-03-13').getByTitle('Заметки дня')).toHaveCount(0);

    await badge.click();
    const dialog = page.getByRole('dialog', { name: 'Четверг, 12 марта' });
    await expect(dialog.locator('.occurrence-chip-title')).toHaveText(['Конференция', 'Отчёт', 'Планёрка']);
    await expect(dialog.locator('.occurrence-chip-time')).toHaveText(['09:30']);
    await expect(dialog.getByRole('checkbox', { name: 'Отметить невыполненной' })).toBeChecked();
    await expect(dialog.getByRole('heading', { name: 'Заметки' })).toBeVisible();
    await expect(dialog.getByRole('link')).toHaveText([
      'Дневная заметка',
      'Список покупок',
      'Протокол планёрки',
    ]);

    // The dialog stays open over a reload and shows what changed.
    await dialog.getByRole('checkbox', { name: 'Отметить невыполненной' }).click();
    await expect(dialog.getByRole('checkbox', { name: 'Отметить выполненной' })).not.toBeChecked();

    // An item opened from the dialog edits above it; Escape closes the editor first, then the dialog.
    await dialog.getByRole('button', { name: 'Конференция' }).click();
    const eventEditor = page.getByRole('dialog', { name: 'Событие', exact: true });
    await expect(eventEditor.getByRole('textbox', { name: 'Название' })).toHaveValue('Конференция');
    await page.keyboard.press('Escape');
    await expect(eventEditor).toHaveCount(0);
    await expect(dialog).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(dialog).toHaveCount(0);

    await day(page, '2026-03-14').getByTitle('Все события дня').click();
    const saturday = page.getByRole('dialog', { name: 'Суббота, 14 марта' });
    await expect(saturday.getByText('Событий нет')).toBeVisible();
    await expect(saturday.getByRole('heading', { name: 'Заметки' })).toHaveCount(0);
    await saturday.getByRole('button', { name: 'Заметка' }).click();
    await expect(page).toHaveURL(/#\/notes\//);
    await expect(page.getByRole('dialog')).toHaveCount(0);
    expect(
      await db.select(
        `SELECT n.title, l.date FROM notes n JOIN note_calendar_links l ON l.note_id = n.id
         WHERE l.date = '2026-03-14'`,
      ),
    ).toEqual([{ title: 'Заметка — 14 марта 2026', date: '2026-03-14' }]);

    await page.goto(new URL('/#/calendar?month=2026-03', page.url()).href);
    await expect(day(page, '2026-03-14').getByTitle('Заметки дня')).toHaveText('1');
    await day(page, '2026-03-14').getByTitle('Все события дня').click();
    await page.getByRole('dialog').getByRole('button', { name: 'Событие' }).click();
    await expect(editor(page).getByLabel('Начало')).toHaveValue('2026-03-14');
    await expect(editor(page).getByLabel('Окончание')).toHaveValue('2026-03-14');
    expect(pageFaults(pageProblems)).toEqual([]);
  });
});

/** A month as it looks in use: long bars across weeks, timed lines, tasks, a series, cards and notes. */
async function seedBusyMonth(db: Database, month: string) {
  const on = (dayOfMonth: number) => `${month}-${String(dayOfMonth).padStart(2, '0')}`;
  await seedEvents(db, [
    { id: 'vac', title: 'Отпуск в горах', startDate: on(5), endDate: on(10), color: '#12a594' },
    { id: 'conf', title: 'Конференция', startDate: on(18), endDate: on(20), color: '#6e56cf' },
    { id: 'stand', title: 'Планёрка', startDate: on(1), startTime: '09:30', rrule: 'FREQ=WEEKLY;BYDAY=MO' },
    {
      id: 'gym',
      title: 'Бассейн',
      startDate: on(2),
      startTime: '19:00',
      rrule: 'FREQ=WEEKLY;BYDAY=WE',
      color: '#e5484d',
    },
    { id: 'call', title: 'Созвон с клиентом', startDate: on(12), startTime: '14:00' },
    { id: 'lunch', title: 'Обед с Анной', startDate: on(12), startTime: '12:30', color: '#f76b15' },
    { id: 'dent', title: 'Стоматолог', startDate: on(24), startTime: '08:15', color: '#d6409f' },
    { id: 'report', title: 'Квартальный отчёт', kind: 'task', startDate: on(14), isDone: true },
    { id: 'taxes', title: 'Оплатить налоги', kind: 'task', startDate: on(25) },
    { id: 'review', title: 'Ревью кода', kind: 'task', startDate: on(12), startTime: '16:00' },
    { id: 'bday', title: 'День рождения мамы', startDate: on(16), color: '#e5484d', rrule: 'FREQ=YEARLY' },
    ...[1, 2, 3, 4, 5, 6].map((n) => ({
      id: `b${n}`,
      title: `Встреча ${n}`,
      startDate: on(27),
      startTime: `1${n}:00`,
    })),
  ]);
  await seedBoards(db, [{ id: 'b', title: 'Ремонт' }]);
  await seedColumns(db, [{ id: 'todo', boardId: 'b', title: 'Нужно сделать', sortOrder: 0 }]);
  await seedCards(db, [
    { id: 'paint', boardId: 'b', columnId: 'todo', title: 'Купить краску', sortOrder: 0, dueDate: on(12) },
    {
      id: 'tiles',
      boardId: 'b',
      columnId: 'todo',
      title: 'Выбрать плитку',
      sortOrder: 1,
      dueDate: on(22),
      isDone: true,
    },
  ]);
  await seedNote(db, { id: `daily:${on(12)}`, title: '', content: 'Итоги дня', dailyDate: on(12) });
  await seedNote(db, { id: 'n-day', title: 'Список покупок' });
  await seedLink(db, 'n-day', { date: on(12) });
  await seedLink(db, 'n-day', { date: on(23) });
}

for (const theme of ['light', 'dark'] as const) {
  test.describe(`calendar screenshot, ${theme}`, () => {
    test.use({ colorScheme: theme });

    test(`a busy month, ${theme}`, async ({ openApp, hostDatabase, pageProblems }) => {
      const db = await hostDatabase();
      const now = new Date();
      const month = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}`;
      const page = await openRoute(openApp, `/calendar?month=${month}`, () => seedBusyMonth(db, month));
      await page.setViewportSize({ width: 1440, height: 900 });
      await expect(chips(page, 'Купить краску')).toBeVisible();
      await expect(chips(page, 'Отпуск в горах').first()).toBeVisible();
      await page.mouse.move(0, 0);
      mkdirSync(SCREENSHOTS, { recursive: true });
      await page.screenshot({ path: path.join(SCREENSHOTS, `calendar-${theme}.png`) });
      expect(pageFaults(pageProblems)).toEqual([]);
    });
  });
}
