import { execFileSync } from 'node:child_process';
import { afterEach, beforeEach, expect, it } from 'vitest';
import { AppWindow, byRole, inside } from './appWindow';

const SECTIONS = [
  ['Заметки', '/notes'],
  ['Календарь', '/calendar'],
  ['Доски', '/boards'],
  ['Пароли', '/passwords'],
  ['Корзина', '/trash'],
  ['Сегодня', '/today'],
] as const;

const SIDEBAR = '//nav[@aria-label="Разделы"]';

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

it('every page of the sidebar opens in the real window without a console error', async () => {
  expect(await app.route()).toBe('/today');
  for (const [label, route] of SECTIONS) {
    await app.get(inside(SIDEBAR, byRole('link', label))).click();
    await expect.poll(() => app.route()).toBe(route);
    await expect.poll(() => app.texts(inside(SIDEBAR, '//*[@aria-current="page"]'))).toEqual([label]);
    // Lets the page finish what it loads before the next one replaces it.
    await app.browser.pause(300);
  }
  app.expectNoProblems();
});

it('sets its text in the families of its list that this system has', async () => {
  // What the web view would draw each family with, as the system's own font matching says.
  const installed = (family: string) =>
    execFileSync('fc-match', ['-f', '%{family[0]}', family]).toString().toLowerCase() ===
    family.toLowerCase();
  const list = await app.browser.execute(() => getComputedStyle(document.body).fontFamily);
  expect(list).toMatch(/sans-serif$/);
  if (!installed('Roboto')) expect(list).not.toContain('Roboto');
  else expect(list).toMatch(/^"?Roboto/);
});
