import { rmSync } from 'node:fs';
import { expect, test } from 'vitest';
import { AppWindow, byRole, Driver, scratchHome, type Browser } from '../window/appWindow';
import { DRAWING_HARNESS_PORT } from './drawing.config';
import {
  ELEMENTS,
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
  writeSceneFile,
} from './drawingBench';

/*
 * The drawing benchmark in the engine users run: the board in the real window (WebKitGTK and its
 * reply channel), the component alone in WebKitGTK's own MiniBrowser, both driven by
 * WebKitWebDriver on one virtual display, at the same window size. What it measures is in
 * drawingBench.ts.
 */

const HARNESS = `http://127.0.0.1:${String(DRAWING_HARNESS_PORT)}/`;
const MINI_BROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const CANVAS = '//*[@data-drawing-canvas]//canvas[contains(@class, "interactive")]';
const HARNESS_CANVAS = '//*[contains(@class, "bench-drawing")]//canvas[contains(@class, "interactive")]';

async function timeToPaint(browser: Browser, kind: PaintKind): Promise<number> {
  return await browser.execute(
    (what: PaintKind) =>
      new Promise<number>((resolve) => {
        (window as unknown as BenchPage).benchPaint(what, resolve);
      }),
    kind,
  );
}

function marksOf(browser: Browser): Promise<Marks> {
  return browser.execute(() => (window as unknown as BenchPage).benchMarks);
}

/** A rectangle dragged out in the middle of the canvas with the keyboard's tool key. */
async function drawRectangle(browser: Browser, canvas: string): Promise<void> {
  const element = browser.$(canvas);
  const { elementId } = await element.getElement();
  const box = await browser.getElementRect(elementId);
  const x = Math.round(box.x + box.width / 2);
  const y = Math.round(box.y + box.height / 2);
  // A click gives the canvas the keyboard; whatever it selected is let go again.
  await element.click();
  await browser.action('key').down('\uE00C').up('\uE00C').down('r').up('r').perform();
  const pointer = browser.action('pointer', { parameters: { pointerType: 'mouse' } });
  pointer.move({ x: x - 60, y: y - 40, origin: 'viewport' }).down({ button: 0 });
  for (let step = 1; step <= 6; step++) {
    pointer.move({
      x: x - 60 + step * 20,
      y: y - 40 + Math.round((step * 80) / 6),
      origin: 'viewport',
      duration: 20,
    });
  }
  pointer.up({ button: 0 });
  await pointer.perform();
}

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The board in the real window: its scene, the figures, and where its canvas sat. */
async function measureBoard() {
  const app = await AppWindow.open();
  const board: number[] = [];
  const saves: number[] = [];
  const writes: number[] = [];
  const reads: number[] = [];
  try {
    const { browser } = app;
    const scene = makeScene(await browser.execute(paintNoisePicture));
    print(`scene: ${String(ELEMENTS)} elements, stored text ${(scene.length / 1e6).toFixed(2)} MB`);
    await app.execute(INSERT_BOARD, [scene, Date.now()]);
    await browser.refresh();
    await app.get(byRole('button', 'Меню')).waitForDisplayed({ timeout: 30_000 });
    await browser.execute(instrument);

    for (let round = 0; round <= ROUNDS; round++) {
      await app.goto('/boards');
      await app.get('//*[contains(@class, "board-tile")]').waitForDisplayed();
      const elapsed = await timeToPaint(browser, 'board');
      // The first round also loads the board's module and the component's fonts.
      if (round === 0) continue;
      board.push(elapsed);
      reads.push((await marksOf(browser)).read ?? NaN);
      await browser.execute(() => {
        const marks = (window as unknown as BenchPage).benchMarks;
        marks.writeStart = marks.writeEnd = marks.pointerUp = null;
      });
      await drawRectangle(browser, CANVAS);
      await browser.waitUntil(async () => (await marksOf(browser)).writeEnd !== null, { timeout: 20_000 });
      const marks = await marksOf(browser);
      saves.push((marks.writeEnd ?? NaN) - (marks.pointerUp ?? NaN) - SAVE_DELAY);
      writes.push((marks.writeEnd ?? NaN) - (marks.writeStart ?? NaN));
    }
    const { elementId } = await app.get('//*[contains(@class, "nv-drawing")]').getElement();
    const canvasBox: Box = await browser.getElementRect(elementId);
    app.expectNoProblems();
    return { scene, canvasBox, board, saves, writes, reads };
  } finally {
    await app.close();
  }
}

/** The component alone in MiniBrowser, loading the same scene or given it, in the same box. */
async function measureAlone(scene: string, canvasBox: Box) {
  writeSceneFile(scene);
  const home = scratchHome();
  const driver = await Driver.start(home.env);
  const loaded: number[] = [];
  const given: number[] = [];
  const serialise: number[] = [];
  try {
    const browser = await driver.session(['--automation'], { binary: MINI_BROWSER });
    try {
      await browser.setWindowSize(1280, 800);
      await browser.url(HARNESS);
      await browser.execute(instrument);
      await browser.execute(
        (text: string, box: Box) => {
          Object.assign(window, { benchScene: text, benchBox: box });
        },
        scene,
        canvasBox,
      );
      for (let round = 0; round <= ROUNDS; round++) {
        for (const kind of ['loaded', 'given'] as const) {
          await browser.execute(() => {
            (window as unknown as { benchUnmount: () => void }).benchUnmount();
          });
          const elapsed = await timeToPaint(browser, kind);
          if (round > 0) (kind === 'loaded' ? loaded : given).push(elapsed);
        }
      }
      await drawRectangle(browser, HARNESS_CANVAS);
      for (let again = 0; again < ROUNDS; again++) {
        serialise.push(
          await browser.execute(() =>
            (window as unknown as { benchSerialise: () => Promise<number> }).benchSerialise(),
          ),
        );
      }
      return { loaded, given, serialise };
    } finally {
      await browser.deleteSession();
    }
  } finally {
    await driver.stop();
    rmSync(home.root, { recursive: true, force: true });
  }
}

test('a drawing of 2,000 elements and a 1 MB picture in the real window, against the component alone in WebKitGTK', async () => {
  const { scene, canvasBox, board, saves, writes, reads } = await measureBoard();
  const { loaded, given, serialise } = await measureAlone(scene, canvasBox);
  report('open to first paint (window), against the component alone loading the scene file', board, loaded);
  report('open to first paint (window), against the component given the text in memory', board, given);
  report('save of one change (window, after the 700 ms quiet period)', saves, serialise);
  reportSaveAgainstOpening(saves, loaded);
  reportParts(reads, writes);
  expect(board).toHaveLength(ROUNDS);
});
