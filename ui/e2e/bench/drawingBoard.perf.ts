import type { Page } from '@playwright/test';
import { expect, test } from '../fixtures';
import { DRAWING_HARNESS_PORT } from './drawing.config';
import {
  INSERT_BOARD,
  instrument,
  makeScene,
  paintNoisePicture,
  print,
  report,
  reportParts,
  reportSaveAgainstOpening,
  ROUNDS,
  SAVE_DELAY,
  type BenchPage,
  type PaintKind,
  type Marks,
  ELEMENTS,
  writeSceneFile,
} from './drawingBench';

// The drawing benchmark in Chromium against noctavo-dev; what it measures is in drawingBench.ts.

const HARNESS = `http://127.0.0.1:${String(DRAWING_HARNESS_PORT)}/`;

function timeToPaint(page: Page, kind: PaintKind): Promise<number> {
  return page.evaluate(
    (what) =>
      new Promise<number>((resolve) => {
        (window as unknown as BenchPage).benchPaint(what, resolve);
      }),
    kind,
  );
}

/** A rectangle dragged out in the middle of the canvas with the keyboard's tool key. */
async function drawRectangle(page: Page): Promise<void> {
  const box = await page.locator('.excalidraw canvas.interactive').boundingBox();
  if (!box) throw new Error('no canvas');
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  // A click gives the canvas the keyboard; whatever it selected is let go again.
  await page.mouse.click(x, y);
  await page.keyboard.press('Escape');
  await page.keyboard.press('r');
  await page.mouse.move(x - 60, y - 40);
  await page.mouse.down();
  await page.mouse.move(x + 60, y + 40, { steps: 6 });
  await page.mouse.up();
}

test('a drawing of 2,000 elements and a 1 MB picture: opening and saving against the component alone', async ({
  page,
  openApp,
  hostDatabase,
}) => {
  await page.addInitScript(instrument);
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto(HARNESS);
  const picture = await page.evaluate(paintNoisePicture);
  const scene = makeScene(picture);
  print(
    `scene: ${String(ELEMENTS)} elements, picture ${(picture.length / 1e6).toFixed(2)} MB as a data URL, ` +
      `stored text ${(scene.length / 1e6).toFixed(2)} MB`,
  );

  const db = await hostDatabase();
  await openApp();
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible({ timeout: 30_000 });
  const now = Date.now();
  await db.execute(INSERT_BOARD, [scene, now]);

  const board: number[] = [];
  const saves: number[] = [];
  const writes: number[] = [];
  const reads: number[] = [];
  for (let round = 0; round <= ROUNDS; round++) {
    await page.evaluate(() => {
      location.hash = '#/boards';
    });
    await expect(page.locator('.board-tile')).toHaveCount(1);
    const elapsed = await timeToPaint(page, 'board');
    // The first round also loads the board's module and the component's fonts.
    if (round > 0) board.push(elapsed);
    if (round > 0) {
      reads.push(
        await page.evaluate(() => (window as unknown as { benchMarks: Marks }).benchMarks.read ?? NaN),
      );
    }
    if (round > 0) {
      await page.evaluate(() => {
        const marks = (window as unknown as { benchMarks: Marks }).benchMarks;
        marks.writeStart = marks.writeEnd = marks.pointerUp = null;
      });
      await drawRectangle(page);
      await expect
        .poll(() => page.evaluate(() => (window as unknown as { benchMarks: Marks }).benchMarks.writeEnd), {
          timeout: 20_000,
        })
        .not.toBeNull();
      const marks = await page.evaluate(() => (window as unknown as { benchMarks: Marks }).benchMarks);
      saves.push((marks.writeEnd ?? NaN) - (marks.pointerUp ?? NaN) - SAVE_DELAY);
      writes.push((marks.writeEnd ?? NaN) - (marks.writeStart ?? NaN));
    }
  }

  const canvasBox = await page.locator('.nv-drawing').boundingBox();
  if (!canvasBox) throw new Error('the drawing is not on screen');
  await page.goto(HARNESS);

  // The component alone, loading the scene file or given its text, in turn; the module is loaded
  // once first.
  writeSceneFile(scene);
  const loaded: number[] = [];
  const given: number[] = [];
  const aloneSerialise: number[] = [];
  await page.evaluate(
    ({ text, box }) => {
      Object.assign(window, { benchScene: text, benchBox: box });
    },
    { text: scene, box: canvasBox },
  );
  for (let round = 0; round <= ROUNDS; round++) {
    for (const kind of ['loaded', 'given'] as const) {
      await page.evaluate(() => {
        (window as unknown as { benchUnmount: () => void }).benchUnmount();
      });
      const elapsed = await timeToPaint(page, kind);
      if (round > 0) (kind === 'loaded' ? loaded : given).push(elapsed);
    }
    if (round === ROUNDS) {
      await drawRectangle(page);
      for (let again = 0; again < ROUNDS; again++) {
        aloneSerialise.push(
          await page.evaluate(() =>
            (window as unknown as { benchSerialise: () => Promise<number> }).benchSerialise(),
          ),
        );
      }
    }
  }

  report('open to first paint, against the component alone loading the scene file', board, loaded);
  report('open to first paint, against the component given the text in memory', board, given);
  report('save of one change (after the 700 ms quiet period)', saves, aloneSerialise);
  reportSaveAgainstOpening(saves, loaded);
  reportParts(reads, writes);
});
