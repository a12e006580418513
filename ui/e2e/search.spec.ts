import type { Page } from '@playwright/test';
import type { Database } from '../data';
import { expect, test } from './fixtures';
import { openSeeded, type SeedNote } from './notesHelpers';

async function seedEvent(db: Database, id: string, title: string, date: string) {
  const now = Date.now();
  await db.execute(
    `INSERT INTO events (id, kind, title, description, start_date, end_date, created_at, updated_at)
     VALUES ($1, 'meeting', $2, '', $3, $3, $4, $4)`,
    [id, title, date, now],
  );
}

const dialog = (page: Page) => page.getByRole('dialog', { name: 'Поиск' });
const input = (page: Page) => page.getByRole('combobox', { name: 'Поиск по заметкам и событиям' });
const options = (page: Page) => dialog(page).getByRole('option');
const activeOption = (page: Page) => dialog(page).locator('[role="option"][aria-selected="true"]');

/** Ctrl+K once the frame is drawn: a key pressed while the page still loads goes nowhere. */
async function openSearch(page: Page) {
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
  await page.keyboard.press('Control+k');
  await expect(input(page)).toBeFocused();
}

const fillers: SeedNote[] = Array.from({ length: 7 }, (_, i) => ({
  id: `filler-${String(i)}`,
  title: `Заметка ${String(i)}`,
  created: 100,
  updated: 10 + i,
}));

test('Ctrl+K searches notes and events from over the header field and opens what is chosen', async ({
  openApp,
  hostDatabase,
  pageProblems,
}) => {
  const { page, db } = await openSeeded(
    openApp,
    hostDatabase,
    [],
    [
      ...fillers,
      { id: 'vacation', title: 'Планирование отпуска', content: 'Море **и** горы', created: 50, updated: 40 },
      { id: 'recipes', title: 'Рецепты', content: 'борщ, потом планы на ужин', created: 50, updated: 41 },
      { id: 'untitled', title: '', content: '', created: 1, updated: 1 },
    ],
  );
  await seedEvent(db, 'standup', 'Планёрка', '2027-02-15');

  // A fresh window: the page has the focus, nothing else.
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
  await page.keyboard.press('Control+k');
  await expect(dialog(page)).toBeVisible();
  await expect(input(page)).toBeFocused();

  // The input row lies on the header field it came from.
  const field = await page.locator('#global-search-trigger').boundingBox();
  const row = await dialog(page).locator('.search-input-row').boundingBox();
  if (!field || !row) throw new Error('no box');
  expect(Math.abs(row.y + row.height / 2 - (field.y + field.height / 2))).toBeLessThan(1.5);
  expect(Math.abs(row.x - field.x)).toBeLessThan(1.5);
  expect(row.width).toBeGreaterThanOrEqual(Math.max(field.width, 480) - 1);

  // Nothing typed: the six notes changed last, the newest first, the untitled one named so.
  await expect(dialog(page).getByRole('group', { name: 'Недавние заметки' }).getByRole('option')).toHaveText([
    'Без названия',
    'Заметка 0',
    'Заметка 1',
    'Заметка 2',
    'Заметка 3',
    'Заметка 4',
  ]);

  await input(page).pressSequentially('пла');
  const notes = dialog(page).getByRole('group', { name: 'Заметки', exact: true }).getByRole('option');
  await expect(notes).toHaveCount(2);
  await expect(notes.first().locator('mark')).toHaveText(['Планирование']);
  await expect(notes.nth(1).locator('mark')).toHaveText(['планы']);
  const events = dialog(page).getByRole('group', { name: 'События' }).getByRole('option');
  await expect(events).toHaveText([/Планёрка\s*15 февраля 2027/]);
  await expect(activeOption(page)).toHaveText(/Планирование отпуска/);

  // Down across the end of the notes into the events, stopping at the last row; Up back.
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown']) await input(page).press(key);
  await expect(activeOption(page)).toHaveText(/Планёрка/);
  await input(page).press('ArrowUp');
  await expect(activeOption(page)).toHaveText(/Рецепты/);
  await input(page).press('ArrowDown');
  await input(page).press('Enter');
  await expect(dialog(page)).toHaveCount(0);
  await expect(page).toHaveURL(/#\/calendar\?month=2027-02$/);
  const editor = page.getByRole('dialog', { name: 'Событие' });
  await expect(editor.getByRole('textbox', { name: 'Название' })).toHaveValue('Планёрка');
  await editor.press('Escape');
  await expect(editor).toHaveCount(0);

  // Opening again starts from an empty text; the header field opens it too.
  await page.locator('#global-search-trigger').click();
  await expect(input(page)).toHaveValue('');
  await input(page).pressSequentially('отпуск');
  await expect(options(page)).toHaveCount(1);
  await input(page).press('Enter');
  await expect(page).toHaveURL(/#\/notes\/vacation$/);
  await expect(dialog(page)).toHaveCount(0);

  await page.keyboard.press('Control+k');
  await input(page).fill('"""');
  await expect(dialog(page).getByText('Ничего не найдено')).toBeVisible();
  await input(page).press('Escape');
  await expect(dialog(page)).toHaveCount(0);

  // A press on the dimmed window closes it too.
  await page.keyboard.press('Control+k');
  await expect(dialog(page)).toBeVisible();
  await page.mouse.click(5, 700);
  await expect(dialog(page)).toHaveCount(0);
  expect(pageProblems).toEqual([]);
});

test('a slow answer to an older text never replaces the newer hits', async ({ openApp, hostDatabase }) => {
  const { page } = await openSeeded(
    openApp,
    hostDatabase,
    [],
    [
      { id: 'dress', title: 'Платье', created: 5, updated: 5 },
      { id: 'plan', title: 'План', created: 5, updated: 4 },
    ],
  );
  // Every statement that searches for "пла" alone is held back for a while.
  await page.route('**/ipc/**', async (route) => {
    const values = (JSON.parse(route.request().postData() ?? '{}') as { values?: unknown[] }).values ?? [];
    if (values.includes('"пла"*')) await new Promise((resolve) => setTimeout(resolve, 1500));
    await route.continue();
  });
  await openSearch(page);
  let heldBack = page.waitForRequest((request) => (request.postData() ?? '').includes('\\"пла\\"*'));
  await input(page).pressSequentially('пла');
  await heldBack;
  await input(page).pressSequentially('н');
  await expect(options(page)).toHaveText(['План']);
  // Long enough for the held answer to arrive and be drawn, if it ever were.
  await page.waitForTimeout(2000);
  await expect(options(page)).toHaveText(['План']);

  // And the same answer, held back, is not drawn over the recent notes once the text is gone.
  await input(page).fill('');
  heldBack = page.waitForRequest((request) => (request.postData() ?? '').includes('\\"пла\\"*'));
  await input(page).pressSequentially('пла');
  await heldBack;
  await input(page).fill('');
  await page.waitForTimeout(2000);
  await expect(dialog(page).getByRole('group', { name: 'Недавние заметки' }).getByRole('option')).toHaveText([
    'План',
    'Платье',
  ]);
  await expect(dialog(page).getByRole('group', { name: 'Заметки', exact: true })).toHaveCount(0);
});

test('highlights stay readable in both themes', async ({ openApp, hostDatabase }) => {
  const { page } = await openSeeded(
    openApp,
    hostDatabase,
    [],
    [{ id: 'plan', title: 'План недели', content: 'план на понедельник', created: 5, updated: 4 }],
  );
  for (const theme of ['light', 'dark']) {
    await page.evaluate((value) => {
      document.documentElement.dataset.theme = value;
    }, theme);
    await openSearch(page);
    await input(page).pressSequentially('план');
    const mark = dialog(page).locator('mark').first();
    await expect(mark).toHaveText('План');
    const contrast = await mark.evaluate((element) => {
      // The mark's colour laid over the panel it sits on, against the text drawn on it.
      const parse = (value: string) => (value.match(/[\d.]+/g) ?? []).map(Number);
      const panel = element.closest('.search-panel');
      if (!panel) throw new Error('no panel');
      const [r, g, b, a = 1] = parse(getComputedStyle(element).backgroundColor);
      const base = parse(getComputedStyle(panel).backgroundColor);
      const fill = [r, g, b].map((channel, i) => (channel ?? 0) * a + (base[i] ?? 0) * (1 - a));
      const text = parse(getComputedStyle(element).color);
      const luminance = (rgb: number[]) => {
        const [lr, lg, lb] = rgb.map((c) => {
          const s = c / 255;
          return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * (lr ?? 0) + 0.7152 * (lg ?? 0) + 0.0722 * (lb ?? 0);
      };
      const [light, dark] = [luminance(fill), luminance(text.slice(0, 3))].sort((x, y) => y - x);
      return ((light ?? 0) + 0.05) / ((dark ?? 0) + 0.05);
    });
    expect(contrast, theme).toBeGreaterThan(4.5);
    await page.screenshot({ path: `../build/screenshots/search-${theme}.png` });
    await input(page).press('Escape');
  }
});
