import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';

const SCREENSHOTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/screenshots');

const SECTIONS = [
  ['Сегодня', '/today'],
  ['Заметки', '/notes'],
  ['Календарь', '/calendar'],
  ['Доски', '/boards'],
  ['Пароли', '/passwords'],
  ['Корзина', '/trash'],
] as const;

function sidebar(page: Page) {
  return page.getByRole('navigation', { name: 'Разделы' });
}

function routeOf(page: Page): string {
  return new URL(page.url()).hash.slice(1);
}

async function openFrame(openApp: () => Promise<Page>): Promise<Page> {
  const page = await openApp();
  await page.setViewportSize({ width: 1280, height: 760 });
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
  return page;
}

async function screenshot(page: Page, name: string) {
  mkdirSync(SCREENSHOTS, { recursive: true });
  await page.mouse.move(640, 700);
  await page.screenshot({ path: path.join(SCREENSHOTS, `${name}.png`) });
}

test.use({ colorScheme: 'light' });

test.describe('frame', () => {
  test('the empty path becomes /today without leaving a history entry', async ({ openApp, host }) => {
    const page = await openFrame(openApp);
    await expect(page).toHaveURL(/#\/today$/);

    await sidebar(page).getByRole('link', { name: 'Календарь' }).click();
    await expect(page).toHaveURL(/#\/calendar$/);
    const before = await page.evaluate(() => history.length);

    await page.goto(`${host.baseUrl}/`);
    await expect(page).toHaveURL(/#\/today$/);
    expect(await page.evaluate(() => history.length)).toBe(before + 1);

    await page.goBack();
    await expect(page).toHaveURL(/#\/calendar$/);
  });

  test('every sidebar item navigates and alone is marked current, also below its path', async ({
    openApp,
    host,
  }) => {
    const page = await openFrame(openApp);
    const current = sidebar(page).locator('[aria-current="page"]');

    for (const [label, route] of SECTIONS) {
      await sidebar(page).getByRole('link', { name: label }).click();
      // A page's code loads on its first visit, and the address changes once it has.
      await expect.poll(() => routeOf(page)).toBe(route);
      await expect(current).toHaveCount(1);
      await expect(current).toHaveAccessibleName(label);
    }

    for (const [route, label] of [
      ['/notes/daily%3A2025-03-05', 'Заметки'],
      ['/boards/b1?card=c1', 'Доски'],
      ['/notes?folder=f1', 'Заметки'],
    ] as const) {
      await page.goto(`${host.baseUrl}/#${route}`);
      await expect(current).toHaveAccessibleName(label);
    }
  });

  test('an unknown path keeps the frame with an empty content area', async ({
    openApp,
    host,
    pageProblems,
  }) => {
    const page = await openFrame(openApp);
    await page.goto(`${host.baseUrl}/#/nowhere/at/all`);
    await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
    await expect(page.getByRole('main')).toBeEmpty();
    await expect(sidebar(page).locator('[aria-current="page"]')).toHaveCount(0);
    expect(pageProblems).toEqual([]);
  });

  test('the menu button switches to the compact sidebar and it survives a reload', async ({ openApp }) => {
    const page = await openFrame(openApp);
    const width = async () => (await sidebar(page).boundingBox())?.width;
    expect(await width()).toBe(240);
    await expect(sidebar(page).getByRole('heading', { name: 'Папки' })).toBeVisible();

    await page.getByRole('button', { name: 'Меню' }).click();
    expect(await width()).toBe(72);
    await expect(sidebar(page).getByRole('link')).toHaveText(SECTIONS.map(([label]) => label));
    await expect(sidebar(page).getByRole('heading', { name: 'Папки' })).toHaveCount(0);
    await screenshot(page, 'frame-light-compact');

    await page.reload();
    await expect(sidebar(page).getByRole('link')).toHaveCount(6);
    expect(await width()).toBe(72);

    await page.getByRole('button', { name: 'Меню' }).click();
    expect(await width()).toBe(240);
  });

  test('the theme button flips the palette and names the other theme', async ({ openApp }) => {
    const page = await openFrame(openApp);
    const root = page.locator('html');
    await expect(root).toHaveAttribute('data-theme', 'light');
    await screenshot(page, 'frame-light');

    await page.getByRole('button', { name: 'Тёмная тема' }).click();
    await expect(root).toHaveAttribute('data-theme', 'dark');
    await screenshot(page, 'frame-dark');
    await page.getByRole('button', { name: 'Светлая тема' }).click();
    await expect(root).toHaveAttribute('data-theme', 'light');
    await expect(page.getByRole('button', { name: 'Тёмная тема' })).toBeVisible();
  });

  test('the chosen theme survives a reload and is already there when the document is parsed', async ({
    openApp,
    pageProblems,
  }) => {
    const page = await openFrame(openApp);
    await page.addInitScript(() => {
      // The app draws only after the database opens, so at this point only the head script has run.
      document.addEventListener('DOMContentLoaded', () => {
        Object.assign(window, {
          firstParse: {
            theme: document.documentElement.dataset.theme,
            appDrawn: (document.getElementById('root')?.childElementCount ?? 0) > 0,
          },
        });
      });
    });
    const firstParse = () => page.evaluate(() => (window as unknown as { firstParse: unknown }).firstParse);
    const root = page.locator('html');

    await page.getByRole('button', { name: 'Тёмная тема' }).click();
    await page.reload();
    await expect(page.getByRole('button', { name: 'Светлая тема' })).toBeVisible();
    expect(await firstParse()).toEqual({ theme: 'dark', appDrawn: false });
    await expect(root).toHaveAttribute('data-theme', 'dark');

    await page.getByRole('button', { name: 'Меню' }).click();
    await expect(sidebar(page)).toHaveCSS('width', '72px');
    await screenshot(page, 'frame-dark-compact');

    // Back to light on a dark system: the stored choice, not the system, decides the first paint.
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.getByRole('button', { name: 'Светлая тема' }).click();
    await page.reload();
    await expect(page.getByRole('button', { name: 'Тёмная тема' })).toBeVisible();
    expect(await firstParse()).toEqual({ theme: 'light', appDrawn: false });
    await expect(root).toHaveAttribute('data-theme', 'light');
    expect(pageProblems).toEqual([]);
  });

  test('Ctrl+K opens the search by physical key, except inside the drawing canvas', async ({ openApp }) => {
    const page = await openFrame(openApp);
    const trigger = page.locator('#global-search-trigger');
    await expect(trigger).toHaveAttribute('aria-expanded', 'false');

    const pressRussianK = (selector: string) =>
      page.evaluate((where) => {
        const target = document.querySelector(where) ?? document.body;
        const event = new KeyboardEvent('keydown', {
          key: 'л',
          code: 'KeyK',
          ctrlKey: true,
          bubbles: true,
          cancelable: true,
        });
        target.dispatchEvent(event);
        return event.defaultPrevented;
      }, selector);

    await page.evaluate(() => {
      const canvas = document.createElement('div');
      canvas.setAttribute('data-drawing-canvas', '');
      canvas.innerHTML = '<canvas id="drawing"></canvas>';
      document.body.append(canvas);
    });
    expect(await pressRussianK('#drawing')).toBe(false);
    await expect(trigger).toHaveAttribute('aria-expanded', 'false');

    expect(await pressRussianK('main')).toBe(true);
    await expect(trigger).toHaveAttribute('aria-expanded', 'true');
  });

  test('"Создать" → "Пароль" opens the new-credential form address', async ({ openApp }) => {
    const page = await openFrame(openApp);
    await page.getByRole('button', { name: 'Создать' }).click();
    await expect(page.getByRole('menuitem')).toHaveText(['Заметка', 'Встреча', 'Задача', 'Пароль']);
    await screenshot(page, 'frame-create-menu');
    await page.getByRole('menuitem', { name: 'Пароль' }).click();
    await expect(page).toHaveURL(/#\/passwords\?new=1$/);
  });

  for (const [where, route, folderId] of [
    ['the list of a folder', '/notes?folder=f-work', 'f-work'],
    ['a note page of that folder', '/notes/other?folder=f-work', null],
    ['the Today page', '/today', null],
  ] as const) {
    test(`"Создать" → "Заметка" from ${where} files the note ${folderId ? 'there' : 'in no folder'}`, async ({
      openApp,
      host,
      hostDatabase,
      pageProblems,
    }) => {
      const page = await openFrame(openApp);
      await page.goto(`${host.baseUrl}/#${route}`);
      await page.getByRole('button', { name: 'Создать' }).click();
      await page.getByRole('menuitem', { name: 'Заметка' }).click();
      await expect(page).toHaveURL(/#\/notes\/[0-9a-f-]{36}$/);

      const db = await hostDatabase();
      const rows = await db.select<{ id: string; folder_id: string | null; title: string; content: string }>(
        'SELECT id, folder_id, title, content FROM notes',
      );
      expect(rows).toEqual([
        { id: routeOf(page).slice('/notes/'.length), folder_id: folderId, title: '', content: '' },
      ]);
      const [stamps] = await db.select<{ same: number }>('SELECT created_at = updated_at AS same FROM notes');
      expect(stamps?.same).toBe(1);
      expect(pageProblems).toEqual([]);
    });
  }
});
