import type { Page } from '@playwright/test';
import type { Database } from '../data';
import { expect, test } from './fixtures';

interface SeedEvent {
  id: string;
  title: string;
  kind?: 'meeting' | 'task';
  startDate: string;
  startTime?: string;
  rrule?: string;
}

async function seedEvent(db: Database, event: SeedEvent) {
  await db.execute(
    `INSERT INTO events (id, kind, title, start_date, end_date, start_time, rrule, created_at, updated_at)
     VALUES ($1, $2, $3, $4, $4, $5, $6, 0, 0)`,
    [
      event.id,
      event.kind ?? 'meeting',
      event.title,
      event.startDate,
      event.startTime ?? null,
      event.rrule ?? null,
    ],
  );
}

async function seedNote(db: Database, id: string, title: string) {
  await db.execute('INSERT INTO notes (id, title, created_at, updated_at) VALUES ($1, $2, 0, 0)', [
    id,
    title,
  ]);
}

async function seedDayLink(db: Database, noteId: string, eventId: string) {
  await db.execute(
    "INSERT INTO note_calendar_links (id, note_id, event_id, created_at, updated_at) VALUES ('l-' || $1, $1, $2, 0, 0)",
    [noteId, eventId],
  );
}

/** `seed` runs once the app has made its database, before the route is loaded afresh. */
async function openRoute(openApp: () => Promise<Page>, route: string, seed?: () => Promise<void>) {
  const page = await openApp();
  await page.setViewportSize({ width: 1280, height: 900 });
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
  await seed?.();
  await page.goto(new URL(`/#${route}`, page.url()).href);
  await page.reload();
  return page;
}

function localToday(): string {
  const now = new Date();
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

const editor = (page: Page) => page.getByRole('dialog', { name: /^(Новое с|С)обытие$/ });
const errorLine = (page: Page) => editor(page).getByRole('alert');

async function openNewEvent(page: Page, item: 'Встреча' | 'Задача') {
  await page.getByRole('button', { name: 'Создать' }).click();
  await page.getByRole('menuitem', { name: item }).click();
  await expect(editor(page)).toBeVisible();
}

async function storedEvents(db: Database) {
  return db.select<Record<string, unknown>>(
    `SELECT kind, title, description, start_date, end_date, start_time, end_time, color, is_done, rrule
     FROM events WHERE deleted_at IS NULL ORDER BY created_at`,
  );
}

test.describe('event editor', () => {
  test('"Встреча" opens an all-day meeting for today that turns 09:00—10:00 when timed', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const page = await openRoute(openApp, '/notes');
    await openNewEvent(page, 'Встреча');
    const dialog = editor(page);
    await expect(dialog.getByRole('radio', { name: 'Встреча' })).toBeChecked();
    await expect(dialog.getByRole('textbox', { name: 'Название' })).toBeFocused();
    await expect(dialog.getByLabel('Начало')).toHaveValue(localToday());
    await expect(dialog.getByLabel('Окончание')).toHaveValue(localToday());
    await expect(dialog.getByRole('checkbox', { name: 'Выполнено' })).toHaveCount(0);

    await dialog.getByRole('checkbox', { name: 'Весь день' }).uncheck();
    await expect(dialog.getByLabel('Время начала')).toHaveValue('09:00');
    await expect(dialog.getByLabel('Время окончания')).toHaveValue('10:00');

    await dialog.getByRole('textbox', { name: 'Название' }).fill('  Созвон  ');
    await dialog.getByRole('radio', { name: '#3e63dd' }).click();
    await dialog.getByRole('textbox', { name: 'Название' }).press('Enter');
    await expect(dialog).toHaveCount(0);

    expect(await storedEvents(await hostDatabase())).toEqual([
      {
        kind: 'meeting',
        title: 'Созвон',
        description: '',
        start_date: localToday(),
        end_date: localToday(),
        start_time: '09:00',
        end_time: '10:00',
        color: '#3e63dd',
        is_done: 0,
        rrule: null,
      },
    ]);
    expect(pageProblems).toEqual([]);
  });

  test('each check stops the save with its message until the event is right', async ({
    openApp,
    hostDatabase,
  }) => {
    const page = await openRoute(openApp, '/notes');
    await openNewEvent(page, 'Задача');
    const dialog = editor(page);
    const save = dialog.getByRole('button', { name: 'Сохранить' });

    await save.click();
    await expect(errorLine(page)).toHaveText('Добавьте название');
    await dialog.getByRole('textbox', { name: 'Название' }).fill('Отчёт');
    await expect(errorLine(page)).toHaveCount(0);

    await dialog.getByLabel('Начало').fill('2025-03-05');
    await dialog.getByLabel('Окончание').fill('2025-03-04');
    await save.click();
    await expect(errorLine(page)).toHaveText('Окончание раньше начала');
    await dialog.getByLabel('Окончание').fill('2025-03-05');

    await dialog.getByRole('checkbox', { name: 'Весь день' }).uncheck();
    await dialog.getByLabel('Время начала').fill('11:00');
    await save.click();
    await expect(errorLine(page)).toHaveText('Время окончания раньше начала');
    await dialog.getByLabel('Время окончания').fill('');

    await dialog.getByRole('button', { name: 'Не повторять' }).click();
    await page.getByRole('menuitemradio', { name: 'Каждый день' }).click();
    await dialog.getByLabel('Повторять до').fill('2025-03-01');
    await save.click();
    await expect(errorLine(page)).toHaveText('Повтор заканчивается раньше начала события');
    await dialog.getByLabel('Повторять до').fill('2025-03-31');

    await dialog.getByRole('checkbox', { name: 'Выполнено' }).check();
    await save.click();
    await expect(dialog).toHaveCount(0);
    const db = await hostDatabase();
    expect(await storedEvents(db)).toMatchObject([
      { kind: 'task', start_time: '11:00', end_time: null, is_done: 0, rrule: 'FREQ=DAILY;UNTIL=20250331' },
    ]);
    // A new repeating task saved as done is done on its first day only.
    expect(
      await db.select(
        'SELECT occurrence_date, is_done, is_cancelled FROM event_exceptions WHERE deleted_at IS NULL',
      ),
    ).toEqual([{ occurrence_date: '2025-03-05', is_done: 1, is_cancelled: 0 }]);
  });

  test('the repeat choices are named for a Wednesday start, and "Каждую неделю" follows the start', async ({
    openApp,
    hostDatabase,
  }) => {
    const page = await openRoute(openApp, '/notes');
    await openNewEvent(page, 'Встреча');
    const dialog = editor(page);
    await dialog.getByRole('textbox', { name: 'Название' }).fill('Планёрка');
    await dialog.getByLabel('Начало').fill('2025-03-05');

    await dialog.getByRole('button', { name: 'Не повторять' }).click();
    await expect(page.getByRole('menuitemradio')).toHaveText([
      'Не повторять',
      'Каждый день',
      'По будням (пн–пт)',
      'Каждую неделю (среда)',
      'Каждый месяц (5-го числа)',
      'Каждый год (5 марта)',
    ]);
    await expect(page.getByRole('menuitemradio', { name: 'Не повторять' })).toBeChecked();
    await page.getByRole('menuitemradio', { name: 'Каждую неделю (среда)' }).click();

    await dialog.getByLabel('Начало').fill('2025-03-06');
    await expect(dialog.getByRole('button', { name: 'Каждую неделю (четверг)' })).toBeVisible();
    await dialog.getByRole('button', { name: 'Сохранить' }).click();
    await expect(dialog).toHaveCount(0);
    expect(await storedEvents(await hostDatabase())).toMatchObject([{ rrule: 'FREQ=WEEKLY;BYDAY=TH' }]);
  });
});

test.describe('an occurrence of a repeating event', () => {
  // Each series starts on Monday 12 May; the occurrence acted on is a later one, opened from its day.
  const week = (page: Page, date: string) =>
    page.locator('.month-week').filter({ has: page.locator(`.month-day[data-date="${date}"]`) });

  async function openFromDay(page: Page, date: string, title: string) {
    await page.locator(`.month-day[data-date="${date}"]`).getByTitle('Все события дня').click();
    await page.locator('.day-dialog').getByRole('button', { name: title }).click();
    await expect(editor(page)).toBeVisible();
  }

  test('"Выполнено" marks only the occurrence it was opened from', async ({ openApp, hostDatabase }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/calendar?month=2025-05', async () => {
      await seedEvent(db, {
        id: 'e1',
        kind: 'task',
        title: 'Отчёт',
        startDate: '2025-05-12',
        rrule: 'FREQ=WEEKLY',
      });
      await seedNote(db, 'n1', 'Заметка');
      await seedDayLink(db, 'n1', 'e1');
    });
    await openFromDay(page, '2025-05-19', 'Отчёт');
    const dialog = editor(page);
    const seriesNote = (date: string) =>
      `Это повторяющееся событие: изменения применятся ко всей серии. Выполненность и удаление можно задать только для ${date}.`;
    await expect(dialog).toContainText(seriesNote('19 мая'));
    await dialog.getByRole('checkbox', { name: 'Выполнено (это повторение)' }).check();
    await dialog.getByRole('button', { name: 'Сохранить' }).click();
    await expect(dialog).toHaveCount(0);

    expect(
      await db.select('SELECT event_id, occurrence_date, is_done, is_cancelled FROM event_exceptions'),
    ).toEqual([{ event_id: 'e1', occurrence_date: '2025-05-19', is_done: 1, is_cancelled: 0 }]);
    // Saved as "Каждую неделю (понедельник)": the same dates, written out.
    expect(await storedEvents(db)).toMatchObject([
      { start_date: '2025-05-12', is_done: 0, rrule: 'FREQ=WEEKLY;BYDAY=MO' },
    ]);
    await expect(page.locator('.month-grid').getByRole('checkbox', { checked: true })).toHaveCount(1);
    await expect(week(page, '2025-05-19').getByRole('checkbox')).toBeChecked();

    await page.locator('.day-dialog').getByRole('button', { name: 'Отчёт' }).click();
    await expect(dialog.getByRole('checkbox', { name: 'Выполнено (это повторение)' })).toBeChecked();

    // The note's chip opens the series at its first date, which stays not done.
    await page.keyboard.press('Escape');
    await page.goto(new URL('/#/notes/n1', page.url()).href);
    // The calendar stays until the note page's code has loaded, its chips among it.
    await page.locator('.note-page').getByRole('button', { name: 'Отчёт' }).click();
    await expect(dialog).toContainText(seriesNote('12 мая'));
    await expect(dialog.getByRole('checkbox', { name: 'Выполнено (это повторение)' })).not.toBeChecked();
  });

  test('"Только это повторение" asks about that date and cancels it alone', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/calendar?month=2025-05', async () => {
      await seedEvent(db, { id: 'e1', title: 'Планёрка', startDate: '2025-05-12', rrule: 'FREQ=DAILY' });
    });
    await openFromDay(page, '2025-05-14', 'Планёрка');
    await editor(page).getByRole('button', { name: 'Удалить' }).click();
    await expect(page.getByRole('menuitem')).toHaveText(['Только это повторение', 'Всю серию']);
    await page.getByRole('menuitem', { name: 'Только это повторение' }).click();

    const question = page.getByRole('dialog', { name: 'Удалить «Планёрка» 14 мая?' });
    await expect(question).toContainText('Удалится только это повторение, остальные останутся.');
    await question.getByRole('button', { name: 'Отмена' }).click();
    await expect(editor(page)).toBeVisible();

    await editor(page).getByRole('button', { name: 'Удалить' }).click();
    await page.getByRole('menuitem', { name: 'Только это повторение' }).click();
    await question.getByRole('button', { name: 'Удалить' }).click();
    await expect(editor(page)).toHaveCount(0);
    expect(await db.select('SELECT occurrence_date, is_cancelled, is_done FROM event_exceptions')).toEqual([
      { occurrence_date: '2025-05-14', is_cancelled: 1, is_done: 0 },
    ]);
    expect(await storedEvents(db)).toMatchObject([{ start_date: '2025-05-12', rrule: 'FREQ=DAILY' }]);
    await expect(page.locator('.day-dialog')).toContainText('Событий нет');
    // Monday 12 May to Sunday 18 May, without Wednesday.
    await expect(week(page, '2025-05-14').locator('.occurrence-chip')).toHaveCount(6);

    await page.keyboard.press('Escape');
    await openFromDay(page, '2025-05-20', 'Планёрка');
    await editor(page).getByRole('button', { name: 'Удалить' }).click();
    await page.getByRole('menuitem', { name: 'Всю серию' }).click();
    const series = page.getByRole('dialog', { name: 'Удалить всю серию?' });
    await expect(series).toContainText('Будут удалены все повторения этого события.');
    await series.getByRole('button', { name: 'Удалить' }).click();
    await expect(editor(page)).toHaveCount(0);
    expect(await storedEvents(db)).toEqual([]);
    await expect(page.locator('.month-grid .occurrence-chip')).toHaveCount(0);
  });
});

test.describe('notes and the calendar', () => {
  test('a note linked to a day and to an event of that day shows two chips', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const today = localToday();
    const page = await openRoute(openApp, '/notes/n1', async () => {
      await seedEvent(db, { id: 'e1', title: 'Планёрка', startDate: today, startTime: '10:00' });
      await seedEvent(db, { id: 'e2', kind: 'task', title: 'Отчёт', startDate: today });
      await seedNote(db, 'n1', 'Протокол');
    });
    const panelButton = page.getByRole('button', { name: 'К календарю' });

    await panelButton.click();
    const picker = page.getByRole('dialog', { name: 'К календарю' });
    await expect(picker.getByLabel('День')).toHaveValue(today);
    await expect(picker.getByRole('button')).toHaveText(['Привязать к дню', 'Отчёт', 'Планёрка10:00']);
    await picker.getByRole('button', { name: 'Привязать к дню' }).click();
    await expect(picker).toHaveCount(0);

    await panelButton.click();
    await picker.getByRole('button', { name: 'Привязать к дню' }).click();
    await panelButton.click();
    await picker.getByRole('button', { name: /Планёрка/ }).click();

    const chips = page.locator('.note-calendar-chip');
    await expect(chips).toHaveCount(2);
    await expect(chips.nth(1)).toHaveText('Планёрка');
    expect(await db.select('SELECT date, event_id FROM note_calendar_links ORDER BY created_at')).toEqual([
      { date: today, event_id: null },
      { date: null, event_id: 'e1' },
    ]);

    await panelButton.click();
    await page.keyboard.press('Escape');
    await expect(picker).toHaveCount(0);

    await chips.nth(0).getByRole('button', { name: 'Отвязать' }).click();
    await expect(chips).toHaveCount(1);
    await chips.getByRole('button', { name: 'Планёрка' }).click();
    await expect(editor(page).getByRole('link', { name: 'Протокол' })).toBeVisible();
  });

  test('a note in the trash shows its links but cannot change them', async ({ openApp, hostDatabase }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/notes/n1', async () => {
      await seedEvent(db, { id: 'e1', title: 'Планёрка', startDate: '2025-05-12' });
      await seedNote(db, 'n1', 'Протокол');
      await seedNote(db, 'n2', 'Пустая');
      await seedDayLink(db, 'n1', 'e1');
      await db.execute("UPDATE notes SET trashed_at = 1 WHERE id IN ('n1', 'n2')");
    });
    await expect(page.getByRole('button', { name: 'Планёрка' })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Отвязать' })).toHaveCount(0);
    await expect(page.getByRole('button', { name: 'К календарю' })).toHaveCount(0);

    await page.goto(new URL('/#/notes/n2', page.url()).href);
    await expect(page.getByRole('textbox', { name: 'Название' })).toHaveValue('Пустая');
    await expect(page.locator('.note-calendar-panel')).toHaveCount(0);
  });

  test('"Создать заметку" in the editor makes a note linked to the event and opens it', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/notes/n1', async () => {
      await seedEvent(db, { id: 'e1', title: 'Планёрка', startDate: '2025-05-12' });
      await seedNote(db, 'n1', 'Протокол');
      await seedDayLink(db, 'n1', 'e1');
    });
    await page.getByRole('button', { name: 'Планёрка' }).click();
    await editor(page).getByRole('button', { name: 'Создать заметку' }).click();
    await expect(editor(page)).toHaveCount(0);
    await expect(page.getByRole('textbox', { name: 'Название' })).toHaveValue('Планёрка');
    await expect(page.getByRole('button', { name: 'Планёрка' })).toBeVisible();
    expect(
      await db.select('SELECT count(*) AS n FROM note_calendar_links WHERE event_id = $1', ['e1']),
    ).toEqual([{ n: 2 }]);
  });
});
