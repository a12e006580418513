import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppWindow, byRole, inside } from './appWindow';

interface StoredEvent {
  kind: string;
  title: string;
  start_date: string;
  end_date: string;
  start_time: string | null;
}

const hasClass = (name: string) => `contains(concat(" ", normalize-space(@class), " "), " ${name} ")`;
const week = (index: number) => `(//div[${hasClass('month-week')}])[${index + 1}]`;
const day = (date: string) => `//div[${hasClass('month-day')} and @data-date="${date}"]`;
const chip = (title: string) => `//div[${hasClass('occurrence-chip')} and @title="${title}"]`;
const chips = (title: string) => inside(`//*[${hasClass('month-grid')}]`, chip(title));
const editor = `//*[@role="dialog" and @aria-label="Новое событие"]`;

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

async function seedEvent(id: string, title: string, startDate: string, endDate = startDate) {
  await app.execute(
    `INSERT INTO events (id, kind, title, start_date, end_date, created_at, updated_at)
     VALUES ($1, 'meeting', $2, $3, $4, 0, 0)`,
    [id, title, startDate, endDate],
  );
}

async function count(selector: string): Promise<number> {
  return (await app.getAll(selector).getElements()).length;
}

async function rectOf(element: { elementId: string }) {
  return app.browser.getElementRect(element.elementId);
}

/** The boxes of every element `selector` finds, in document order. */
async function rects(selector: string) {
  const boxes = [];
  for (const element of await app.getAll(selector).getElements()) boxes.push(await rectOf(element));
  return boxes;
}

async function rect(selector: string) {
  const element = app.get(selector);
  await element.waitForDisplayed();
  return rectOf(await element.getElement());
}

/** Presses low in one day (clear of its items), moves onto another in steps and lets go there. */
async function dragAcrossDays(from: string, to: string) {
  const start = await rect(day(from));
  const end = await rect(day(to));
  const at = (box: typeof start) => ({
    x: Math.round(box.x + box.width / 2),
    y: Math.round(box.y + box.height - 8),
  });
  const a = at(start);
  const b = at(end);
  const pointer = app.browser.action('pointer', { parameters: { pointerType: 'mouse' } });
  pointer.move({ ...a, origin: 'viewport' }).down({ button: 0 });
  const steps = 10;
  for (let step = 1; step <= steps; step++) {
    pointer.move({
      x: Math.round(a.x + ((b.x - a.x) * step) / steps),
      y: Math.round(a.y + ((b.y - a.y) * step) / steps),
      origin: 'viewport',
      duration: 20,
    });
  }
  pointer.up({ button: 0 });
  await pointer.perform();
}

describe('the month calendar in the real window', () => {
  it('draws a bar across a week break and fills the measured rows; a drag over days makes an event of them', async () => {
    // Friday to Tuesday, over the weekend into the next row.
    await seedEvent('trip', 'Поездка', '2026-03-06', '2026-03-10');
    for (const n of [1, 2, 3, 4, 5]) await seedEvent(`w${n}`, `Дело ${n}`, '2026-03-25');
    await app.goto('/calendar?month=2026-03');
    await app.get(byRole('heading', 'Март 2026')).waitForDisplayed();
    // March 2026 starts on a Sunday: six rows, the first from 23 February.
    await expect.poll(() => count(`//div[${hasClass('month-week')}]`)).toBe(6);
    expect(await app.get(`(//div[${hasClass('month-day')}])[1]`).getAttribute('data-date')).toBe(
      '2026-02-23',
    );

    await expect.poll(() => count(chips('Поездка'))).toBe(2);
    const segments = await app.getAll(chips('Поездка')).getElements();
    expect(await count(inside(week(1), chip('Поездка')))).toBe(1);
    expect(await count(inside(week(2), chip('Поездка')))).toBe(1);
    const [first, second] = await rects(chips('Поездка'));
    const friday = await rect(day('2026-03-06'));
    const sunday = await rect(day('2026-03-08'));
    const monday = await rect(day('2026-03-09'));
    const tuesday = await rect(day('2026-03-10'));
    if (!first || !second) throw new Error('the segments have no boxes');
    // Friday to the end of Sunday in one row, Monday to Tuesday in the next, each within its days.
    expect(first.x).toBeGreaterThanOrEqual(friday.x);
    expect(first.x).toBeLessThan(friday.x + 8);
    expect(Math.abs(first.x + first.width - (sunday.x + sunday.width))).toBeLessThan(2);
    expect(first.y).toBeGreaterThan(friday.y);
    expect(first.y + first.height).toBeLessThan(friday.y + friday.height);
    expect(Math.abs(second.x - monday.x)).toBeLessThan(2);
    expect(second.x + second.width).toBeLessThanOrEqual(tuesday.x + tuesday.width);
    expect(second.x + second.width).toBeGreaterThan(tuesday.x + tuesday.width - 8);
    expect(second.y).toBeGreaterThan(monday.y);
    expect(await segments[0]?.getAttribute('class')).toMatch(/occurrence-chip-continues-after/);
    expect(await segments[1]?.getAttribute('class')).toMatch(/occurrence-chip-continues-before/);

    // The lanes of a row follow its measured height: five items of one day do not fit a row of the
    // default window, so what is drawn stays inside the row and the rest is counted.
    const crowded = week(4);
    const row = await rect(crowded);
    const shown = await count(inside(crowded, `//div[${hasClass('occurrence-chip')}]`));
    const more = await app.text(inside(crowded, `//button[${hasClass('month-more')}]`));
    const hidden = Number(/^\+(\d+) ещё$/.exec(more)?.[1]);
    expect(shown + hidden).toBe(5);
    expect(shown).toBeGreaterThan(0);
    const items = await rects(inside(crowded, `//div[${hasClass('month-item')}]`));
    const tops = [...new Set(items.map((item) => item.y))].sort((a, b) => a - b);
    const pitch = (tops[1] ?? NaN) - (tops[0] ?? NaN);
    const lowestTop = tops.at(-1) ?? NaN;
    const bottom = row.y + row.height;
    expect(Math.max(...items.map((item) => item.y + item.height))).toBeLessThanOrEqual(bottom);
    // Lanes are taken while one more, with the 4 px kept clear under the last, fits the row.
    expect(lowestTop + pitch + 4).toBeLessThanOrEqual(bottom);
    expect(lowestTop + 2 * pitch + 4).toBeGreaterThan(bottom);

    // Tuesday 10 March to the Thursday of the next week.
    await dragAcrossDays('2026-03-10', '2026-03-19');
    await app.get(editor).waitForDisplayed();
    expect(await app.get(inside(editor, '//input[@aria-label="Начало"]')).getValue()).toBe('2026-03-10');
    expect(await app.get(inside(editor, '//input[@aria-label="Окончание"]')).getValue()).toBe('2026-03-19');
    expect(await count(`//div[${hasClass('month-day-selected')}]`)).toBe(0);
    // The title has the focus as the editor opens: typing goes there, and Enter saves.
    await app.type('Командировка\n');
    await app.waitForGone(editor);

    await expect
      .poll(() =>
        app.storedRows<StoredEvent>(
          "SELECT kind, title, start_date, end_date, start_time FROM events WHERE id <> 'trip' AND id NOT LIKE 'w_' AND deleted_at IS NULL",
        ),
      )
      .toEqual([
        {
          kind: 'meeting',
          title: 'Командировка',
          start_date: '2026-03-10',
          end_date: '2026-03-19',
          start_time: null,
        },
      ]);
    await expect.poll(() => count(chips('Командировка'))).toBe(2);
    await app.screenshot('calendar');
    app.expectNoProblems();
  });
});
