import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppWindow, byRole } from './appWindow';

interface StoredScene {
  elements: { type: string; text?: string }[];
  files: Record<string, unknown>;
}

const CANVAS = '//*[@data-drawing-canvas]//canvas[contains(@class, "interactive")]';

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

const storedScene = (): StoredScene | null => {
  const rows = app.storedRows<{ data: string }>("SELECT data FROM boards WHERE id = 'sketch'");
  const text = rows[0]?.data ?? '';
  return text === '' ? null : (JSON.parse(text) as StoredScene);
};

describe('a drawing in the real window', () => {
  it('opens with its text in the drawing font from the app scheme, and a rectangle drawn is stored', async () => {
    const now = Date.now();
    const label = {
      id: 'title',
      type: 'text',
      x: 0,
      y: 0,
      width: 300,
      height: 30,
      text: 'План квартиры',
      originalText: 'План квартиры',
      fontSize: 24,
      fontFamily: 5,
      version: 1,
      versionNonce: 1,
      isDeleted: false,
    };
    await app.execute(
      "INSERT INTO boards (id, kind, title, data, created_at, updated_at) VALUES ('sketch', 'drawing', 'Эскиз', $1, $2, $2)",
      [JSON.stringify({ type: 'excalidraw', version: 2, elements: [label], appState: {}, files: {} }), now],
    );
    // Reload first so the boards list knows the new board; a reload with the board open would cut
    // the canvas's own loading (its code and fonts) short halfway.
    await app.browser.refresh();
    await app.get(byRole('button', 'Меню')).waitForDisplayed({ timeout: 30_000 });
    await app.goto('/boards/sketch');
    await app.get(CANVAS).waitForDisplayed({ timeout: 30_000 });

    // The font comes over the app scheme from the embedded files, or the text would fall back.
    await expect
      .poll(
        () =>
          app.browser.execute(() => {
            let loaded = false;
            document.fonts.forEach((face) => {
              if (face.family.replace(/"/g, '') === 'Excalifont' && face.status === 'loaded') loaded = true;
            });
            return loaded;
          }),
        { timeout: 15_000 },
      )
      .toBe(true);

    const { x, y } = await app.pointIn(CANVAS, 0.6);
    await app.get(CANVAS).click();
    await app.type('r');
    const pointer = app.browser.action('pointer', { parameters: { pointerType: 'mouse' } });
    pointer.move({ x: x - 100, y: y - 50, origin: 'viewport' }).down({ button: 0 });
    for (let step = 1; step <= 8; step++) {
      pointer.move({
        x: x - 100 + step * 25,
        y: y - 50 + step * 12,
        origin: 'viewport',
        duration: 20,
      });
    }
    pointer.up({ button: 0 });
    await pointer.perform();

    await expect
      .poll(() => storedScene()?.elements.map((element) => element.type), { timeout: 10_000 })
      .toEqual(['text', 'rectangle']);
    expect(storedScene()?.elements[0]?.text).toBe('План квартиры');
    await app.screenshot('drawing');
    app.expectNoProblems();
  });
});
