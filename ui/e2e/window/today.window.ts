import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppWindow, byRole, inside } from './appWindow';

/** The local date `days` from today, as the page computes it in the same time zone. */
function localDay(days = 0): string {
  const date = new Date();
  date.setDate(date.getDate() + days);
  const pad = (value: number) => String(value).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

const MAIN = '//main';
const hasClass = (name: string) => `contains(concat(" ", normalize-space(@class), " "), " ${name} ")`;
const dailyBody = `//section[@aria-label="Дневная заметка"]//*[${hasClass('nv-editor')}]`;
const panel = (title: string) => `${MAIN}//section[.//h2[normalize-space(.)="${title}"]]`;

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

describe('the Today page in the real window', () => {
  it('writes the daily note of the shown day after a pause in typing, and ticks an overdue task', async () => {
    await app.execute(
      `INSERT INTO events (id, kind, title, start_date, end_date, is_done, created_at, updated_at)
       VALUES ('late', 'task', 'Сдать отчёт', $1, $1, 0, 0, 0), ('done', 'task', 'Уже сделано', $2, $2, 1, 0, 0)`,
      [localDay(-2), localDay(-3)],
    );
    const storedDaily = () =>
      app.storedRows<{ id: string; title: string; content: string; daily_date: string }>(
        'SELECT id, title, content, daily_date FROM notes WHERE deleted_at IS NULL',
      );

    await app.goto('/today?date=2025-03-06');
    await app.get(inside(MAIN, byRole('heading', 'Четверг'))).waitForDisplayed();
    expect(await app.text(`${MAIN}//p[contains(@class, "today-subtitle")]`)).toBe('6 марта 2025');
    // Another day has no overdue list: it belongs to today.
    expect(
      await app.get(`${MAIN}//section[.//h2[starts-with(normalize-space(.), "Просрочено")]]`).isExisting(),
    ).toBe(false);

    await app.get(dailyBody).click();
    await app.type('Итоги дня');
    const typed = Date.now();
    await expect.poll(storedDaily, { timeout: 5_000, interval: 50 }).toHaveLength(1);
    // One write after the quiet time, not one per key: the last key went before `typed` was taken.
    expect(Date.now() - typed).toBeGreaterThan(300);
    expect(storedDaily()).toEqual([
      { id: 'daily:2025-03-06', title: '6 марта 2025', content: 'Итоги дня', daily_date: '2025-03-06' },
    ]);
    expect(await app.text(dailyBody)).toBe('Итоги дня');

    await app.goto('/today');
    const overdue = panel('Просрочено · 1');
    await app.get(overdue).waitForDisplayed();
    expect(await app.texts(inside(overdue, '//li//*[contains(@class, "occurrence-title")]'))).toEqual([
      'Сдать отчёт',
    ]);
    await app
      .get(inside(overdue, '//input[@type="checkbox" and @aria-label="Отметить выполненной"]'))
      .click();
    await expect
      .poll(() =>
        app.storedRows<{ id: string; is_done: number }>('SELECT id, is_done FROM events ORDER BY id'),
      )
      .toEqual([
        { id: 'done', is_done: 1 },
        { id: 'late', is_done: 1 },
      ]);
    await app.waitForGone(`${MAIN}//section[.//h2[starts-with(normalize-space(.), "Просрочено")]]`);
    await app.screenshot('today');
    app.expectNoProblems();
  });
});
