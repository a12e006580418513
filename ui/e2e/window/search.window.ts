import { afterEach, beforeEach, expect, it } from 'vitest';
import { AppWindow, byRole, inside } from './appWindow';

const CONTROL = '\uE009';
const ARROW_DOWN = '\uE015';
const ENTER = '\uE007';

const DIALOG = '//*[@role="dialog" and @aria-label="Поиск"]';
const group = (name: string) => inside(DIALOG, `//*[@role="group" and @aria-label="${name}"]`);
const titles = (scope: string) =>
  inside(scope, '//*[@role="option"]//*[contains(@class, "search-row-title")]');

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

it('Ctrl+K finds notes best first and events by a prefix, and Enter opens the chosen note', async () => {
  await app.execute(
    `INSERT INTO notes (id, title, content, trashed_at, created_at, updated_at) VALUES
       ('week', 'План недели', 'планирование встреч и план на понедельник', NULL, 1, 1),
       ('dress', 'Платье', 'купить к празднику', NULL, 2, 2),
       ('summer', 'Планы на лето', 'план поездки', 5, 3, 3),
       ('tree', 'Ёлка', 'зелёная', NULL, 4, 4)`,
  );
  await app.execute(
    `INSERT INTO events (id, kind, title, start_date, end_date, is_done, created_at, updated_at)
     VALUES ('standup', 'meeting', 'Планёрка', '2025-05-12', '2025-05-12', 0, 0, 0)`,
  );
  await app.goto('/notes');
  await app.get(byRole('button', 'Меню')).waitForDisplayed();
  await app.browser.action('key').down(CONTROL).down('k').up('k').up(CONTROL).perform();
  await app.get(inside(DIALOG, '//input[@role="combobox"]')).waitForDisplayed();

  await app.type('пла');
  const notes = group('Заметки');
  // The trashed note is never found; the note with the most matches comes first.
  await app.browser.waitUntil(async () => (await app.texts(titles(notes))).length === 2);
  expect(await app.texts(titles(notes))).toEqual(['План недели', 'Платье']);
  expect(await app.texts(titles(group('События')))).toEqual(['Планёрка']);
  expect(await app.texts(inside(notes, '//mark'))).toContain('План');
  await app.screenshot('search');

  await app.browser.action('key').down(ARROW_DOWN).up(ARROW_DOWN).down(ENTER).up(ENTER).perform();
  await app.browser.waitUntil(async () => (await app.route()) === '/notes/dress');
  app.expectNoProblems();
});
