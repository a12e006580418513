import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Locator, Page } from '@playwright/test';
import type { Database } from '../data';
import { seedBoards } from '../testing/kanbanSeeds';
import { openRoute, pageFaults } from './boardsHelpers';
import { expect, test } from './fixtures';

const SCREENSHOTS = path.resolve(import.meta.dirname, '../../build/screenshots');

test.use({ colorScheme: 'light' });

interface StoredElement {
  id: string;
  type: string;
  isDeleted: boolean;
  fileId?: string | null;
}

interface StoredScene {
  type: string;
  version: number;
  elements: StoredElement[];
  appState: Record<string, unknown>;
  files: Record<string, { mimeType: string; id: string; dataURL: string }>;
}

async function storedData(db: Database, id: string): Promise<string> {
  const rows = await db.select<{ data: string }>('SELECT data FROM boards WHERE id = $1', [id]);
  return rows[0]?.data ?? '';
}

async function storedScene(db: Database, id: string): Promise<StoredScene | null> {
  const text = await storedData(db, id);
  return text === '' ? null : (JSON.parse(text) as StoredScene);
}

const storedTypes = async (db: Database, id: string) =>
  (await storedScene(db, id))?.elements.map((element) => element.type);

function canvasArea(page: Page): Locator {
  return page.locator('.nv-drawing');
}

/** The middle of the drawing area, where the opened scene is centred. */
async function canvasCentre(page: Page): Promise<{ x: number; y: number }> {
  const box = await canvasArea(page).boundingBox();
  if (!box) throw new Error('the drawing is not on screen');
  return { x: Math.round(box.x + box.width / 2), y: Math.round(box.y + box.height / 2) };
}

async function openDrawing(page: Page): Promise<void> {
  await expect(canvasArea(page).locator('canvas.interactive')).toBeVisible({ timeout: 20_000 });
}

/** A 200 × 120 rectangle drawn with the keyboard shortcut and a drag, around `centre`. */
async function drawRectangle(page: Page, centre: { x: number; y: number }): Promise<void> {
  await page.keyboard.press('r');
  await page.mouse.move(centre.x - 100, centre.y - 60);
  await page.mouse.down();
  await page.mouse.move(centre.x + 100, centre.y + 60, { steps: 8 });
  await page.mouse.up();
}

/** A picture drawn in the page, as a PNG data URL. */
function pictureUrl(page: Page, width: number, height: number): Promise<string> {
  return page.evaluate(
    ({ width, height }) => {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext('2d');
      if (!context) throw new Error('no 2d context');
      const gradient = context.createLinearGradient(0, 0, width, height);
      gradient.addColorStop(0, '#f76b15');
      gradient.addColorStop(1, '#0090ff');
      context.fillStyle = gradient;
      context.fillRect(0, 0, width, height);
      return canvas.toDataURL('image/png');
    },
    { width, height },
  );
}

/** Pastes a PNG into the drawing as the clipboard would bring it. */
async function pastePicture(page: Page): Promise<void> {
  const url = await pictureUrl(page, 64, 48);
  await page.evaluate((url) => {
    // Decoded by hand: the page's policy lets it fetch nothing but its own origin.
    const bytes = Uint8Array.from(atob(url.split(',')[1] ?? ''), (character) => character.charCodeAt(0));
    const data = new DataTransfer();
    data.items.add(new File([bytes], 'picture.png', { type: 'image/png' }));
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  }, url);
}

/** A stored element with what the component needs; it fills in every other field itself. */
function shape(id: string, type: string, x: number, y: number, extra: Record<string, unknown> = {}) {
  return {
    id,
    type,
    x,
    y,
    width: 220,
    height: 120,
    strokeColor: '#1e1e1e',
    backgroundColor: 'transparent',
    fillStyle: 'solid',
    strokeWidth: 2,
    roughness: 1,
    opacity: 100,
    seed: 7,
    version: 1,
    versionNonce: 1,
    isDeleted: false,
    ...extra,
  };
}

function label(id: string, x: number, y: number, text: string, fontFamily: number) {
  return shape(id, 'text', x, y, {
    text,
    originalText: text,
    fontSize: 24,
    fontFamily,
    width: 400,
    height: 30,
  });
}

/** The font families the component draws text in, by their number in its format. */
const FONT_FAMILIES: [number, string][] = [
  [1, 'Virgil'],
  [3, 'Cascadia'],
  [5, 'Excalifont'],
  [6, 'Nunito'],
  [7, 'Lilita One'],
  [8, 'Comic Shanns'],
  [9, 'Liberation Sans'],
];

async function seedScene(db: Database, id: string, scene: object): Promise<void> {
  await seedBoards(db, [{ id, kind: 'drawing', title: 'Эскиз' }]);
  await db.execute('UPDATE boards SET data = $1 WHERE id = $2', [JSON.stringify(scene, null, 2), id]);
}

test.describe('the drawing board', () => {
  test('a new drawing writes nothing until its first element; a rectangle is stored, reopens in view and its deletion is stored', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/boards');
    await page.getByRole('button', { name: 'Новая доска' }).click();
    await page.getByRole('menuitem', { name: 'Рисование' }).click();
    await openDrawing(page);
    const id = decodeURIComponent(new URL(page.url()).hash.replace('#/boards/', ''));
    await expect(page.getByRole('textbox', { name: 'Название доски' })).toHaveValue('Новый рисунок');

    // The menu keeps the background, clearing and the copies, without the theme or the file commands.
    await page.getByTestId('main-menu-trigger').click();
    const menu = canvasArea(page).locator('.dropdown-menu');
    for (const kept of [
      'Сохранить как...',
      'Экспортировать изображение...',
      'Очистить холст и сбросить цвет фона',
    ]) {
      await expect(menu.getByRole('button', { name: kept })).toBeVisible();
    }
    await expect(menu.getByText('Фон холста', { exact: true })).toBeVisible();
    for (const gone of ['Открыть', 'Сохранить в текущий файл', 'Темная тема', 'Светлая тема']) {
      await expect(menu.getByText(gone)).toHaveCount(0);
    }
    await page.keyboard.press('Escape');
    await expect(menu).toHaveCount(0);

    // Ctrl+K belongs to the canvas there, not to the search.
    const centre = await canvasCentre(page);
    await page.mouse.click(centre.x, centre.y);
    await page.keyboard.press('Control+k');
    await expect(page.getByRole('dialog')).toHaveCount(0);
    // Longer than the save delay: opening, clicking and scrolling alone write nothing.
    await page.mouse.wheel(0, 400);
    await page.waitForTimeout(1_000);
    expect(await storedData(db, id)).toBe('');

    await drawRectangle(page, centre);
    await expect.poll(() => storedTypes(db, id)).toEqual(['rectangle']);
    const stored = await storedScene(db, id);
    expect(stored).toMatchObject({ type: 'excalidraw', version: 2, files: {} });
    expect(Object.keys(stored?.appState ?? {}).sort()).toEqual([
      'gridModeEnabled',
      'gridSize',
      'gridStep',
      'viewBackgroundColor',
    ]);
    const text = await storedData(db, id);
    expect(text).toBe(JSON.stringify(JSON.parse(text), null, 2));

    // Scrolled far from it, then opened again: the view comes back to the drawing.
    await page.mouse.wheel(3000, 3000);
    await page.reload();
    await openDrawing(page);
    const reopened = await canvasCentre(page);
    // Its left edge, where a click selects an unfilled rectangle.
    await page.mouse.click(reopened.x - 100, reopened.y);
    await page.keyboard.press('Delete');
    await expect.poll(() => storedTypes(db, id)).toEqual([]);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('a pasted picture is stored whole and leaves the files with its element; leaving at once still saves', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/boards/pic', () =>
      seedBoards(db, [{ id: 'pic', kind: 'drawing', title: 'Картинка' }]),
    );
    await openDrawing(page);
    const centre = await canvasCentre(page);
    await page.mouse.click(centre.x, centre.y);

    await pastePicture(page);
    await expect.poll(() => storedTypes(db, 'pic')).toEqual(['image']);
    const withPicture = await storedScene(db, 'pic');
    const fileId = withPicture?.elements[0]?.fileId ?? '';
    expect(Object.keys(withPicture?.files ?? {})).toEqual([fileId]);
    expect(withPicture?.files[fileId]).toMatchObject({ id: fileId, mimeType: 'image/png' });
    expect(withPicture?.files[fileId]?.dataURL).toMatch(/^data:image\/png;base64,[A-Za-z0-9+/=]{100,}$/);

    // The pasted picture is the selection; deleting it leaves no file behind.
    await page.keyboard.press('Delete');
    await expect.poll(async () => (await storedScene(db, 'pic'))?.files).toEqual({});
    expect(await storedTypes(db, 'pic')).toEqual([]);

    await drawRectangle(page, centre);
    await page.getByRole('button', { name: 'Назад', exact: true }).click();
    await expect(page.getByRole('heading', { name: 'Доски' })).toBeVisible();
    // Well under the delay: a write that waited for it would miss this check.
    await expect.poll(() => storedTypes(db, 'pic'), { timeout: 400 }).toEqual(['rectangle']);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('a stored text that is not JSON shows an empty body and is left as it was', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/boards/broken', async () => {
      await seedBoards(db, [{ id: 'broken', kind: 'drawing', title: 'Чужой рисунок' }]);
      await db.execute('UPDATE boards SET data = $1 WHERE id = $2', ['{"elements": [', 'broken']);
    });
    await expect(page.getByRole('textbox', { name: 'Название доски' })).toHaveValue('Чужой рисунок');
    await expect(page.getByTestId('board-body')).toBeVisible();
    await expect(canvasArea(page)).toHaveCount(0);
    await page.waitForTimeout(1_000);
    expect(await storedData(db, 'broken')).toBe('{"elements": [');
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('with the network cut off, every font of a drawing loads from the files of the app', async ({
    page,
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const outside: string[] = [];
    await page.route(
      (url) => url.hostname !== '127.0.0.1',
      (route) => {
        outside.push(route.request().url());
        return route.abort();
      },
    );
    const fontReplies: string[] = [];
    page.on('response', (response) => {
      if (!response.url().includes('/excalidraw-assets/fonts/')) return;
      fontReplies.push(`${String(response.status())} ${response.headers()['content-type'] ?? ''}`);
    });
    const db = await hostDatabase();
    await openRoute(openApp, '/boards/fonts', () =>
      seedScene(db, 'fonts', {
        type: 'excalidraw',
        version: 2,
        // Latin and Cyrillic in every family, and Chinese, which falls back to a family of its own.
        elements: FONT_FAMILIES.map(([family, name], index) =>
          label(`t${String(family)}`, 0, index * 40, `${name}: Эскиз sketch 草图`, family),
        ),
        appState: {},
        files: {},
      }),
    );
    await openDrawing(page);

    /** The families of the page's fonts in each state, each family once. */
    const fontStates = () =>
      page.evaluate(() => {
        const states: Record<string, string[]> = {};
        document.fonts.forEach((face) => {
          const families = (states[face.status] ??= []);
          const family = face.family.replace(/"/g, '');
          if (!families.includes(family)) families.push(family);
        });
        return states;
      });
    const expected = [...FONT_FAMILIES.map(([, name]) => name), 'Xiaolai'];
    await expect
      .poll(async () => (await fontStates()).loaded ?? [], { timeout: 15_000 })
      .toEqual(expect.arrayContaining(expected));
    const failed = (await fontStates()).error ?? [];
    expect(failed).toEqual([]);
    expect(fontReplies.length).toBeGreaterThanOrEqual(expected.length);
    expect(new Set(fontReplies)).toEqual(new Set(['200 font/woff2']));
    expect(outside).toEqual([]);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('a drawing of shapes, text and a picture follows the app theme', async ({
    page,
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    let seeded = '';
    await openRoute(openApp, '/boards/sketch', async () => {
      const picture = await pictureUrl(page, 320, 200);
      await seedScene(db, 'sketch', {
        type: 'excalidraw',
        version: 2,
        elements: [
          shape('box', 'rectangle', 0, 0, { backgroundColor: '#a5d8ff', roundness: { type: 3 } }),
          shape('oval', 'ellipse', 320, 0, { backgroundColor: '#ffec99', fillStyle: 'hachure' }),
          shape('way', 'arrow', 230, 60, {
            width: 80,
            height: 0,
            points: [
              [0, 0],
              [80, 0],
            ],
          }),
          label('title', 0, -60, 'План квартиры', 5),
          shape('pic', 'image', 0, 160, { width: 320, height: 200, fileId: 'picture', status: 'saved' }),
        ],
        appState: { viewBackgroundColor: '#ffffff' },
        files: { picture: { id: 'picture', mimeType: 'image/png', dataURL: picture, created: 1 } },
      });
      seeded = await storedData(db, 'sketch');
    });
    await openDrawing(page);
    await expect(canvasArea(page).locator('.excalidraw')).not.toHaveClass(/theme--dark/);
    // Fonts and the picture settle before the picture is taken.
    await page.waitForTimeout(1_000);
    mkdirSync(SCREENSHOTS, { recursive: true });
    await page.screenshot({ path: path.join(SCREENSHOTS, 'drawing-light.png') });

    await page.getByRole('button', { name: 'Тёмная тема' }).click();
    await expect(canvasArea(page).locator('.excalidraw.theme--dark')).toBeVisible();
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(SCREENSHOTS, 'drawing-dark.png') });
    // Opening and switching the theme write nothing.
    expect(await storedData(db, 'sketch')).toBe(seeded);
    expect(pageFaults(pageProblems)).toEqual([]);
  });
});
