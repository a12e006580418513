import type { Page } from '@playwright/test';
import { median } from '../../testing/sqliteShell';
import { lcg } from '../../testing/notesSeed';
import { expect, test } from '../fixtures';
import { DRAWING_HARNESS_PORT } from './drawing.config';

/*
 * A drawing of 2,000 elements and one picture of about 1 MB, in Chromium against the real host:
 * - open: from the boards page to the first frame in which the drawing's elements are painted on
 *   the component's canvas (the board's module, the stored text read over the host, parsed, handed
 *   to the component, drawn);
 * - save: one rectangle drawn on it, from the pointer's release to the end of the write of the
 *   scene, less the quiet period the save waits for on purpose;
 * against the reference: the component alone on a page of its own (built for production the same
 * way), given the same scene text with the same settings, to the same paint; and, for the save,
 * the component's own file format written from the scene it holds after the same rectangle.
 */

const ELEMENTS = 2_000;
const ROUNDS = 7;
const SAVE_DELAY = 700;
const HARNESS = `http://127.0.0.1:${String(DRAWING_HARNESS_PORT)}/`;
const KINDS = ['rectangle', 'ellipse', 'diamond', 'text', 'arrow', 'line', 'freedraw'] as const;

interface Marks {
  /** When the component first drew an element onto its scene canvas since the last reset. */
  firstDraw: number | null;
  /** Start and end of the last write of a board's scene through the host. */
  writeStart: number | null;
  writeEnd: number | null;
  /** How long the last read of a board's scene through the host took, to the reply's last byte. */
  read: number | null;
  pointerUp: number | null;
}

/**
 * In every page, before its own scripts: marks the first element drawn onto the component's scene
 * canvas (it draws each element from a cache with drawImage), the last pointer release, and the
 * scene writes the page sends to the host.
 */
function instrument(): void {
  const marks: Marks = { firstDraw: null, writeStart: null, writeEnd: null, read: null, pointerUp: null };
  Object.assign(window, { benchMarks: marks });
  const prototype = CanvasRenderingContext2D.prototype;
  const drawImage = Object.getOwnPropertyDescriptor(prototype, 'drawImage')?.value as (
    this: CanvasRenderingContext2D,
    ...args: unknown[]
  ) => void;
  Object.defineProperty(prototype, 'drawImage', {
    configurable: true,
    writable: true,
    value(this: CanvasRenderingContext2D, ...args: unknown[]) {
      if (marks.firstDraw === null && this.canvas.classList.contains('static')) {
        marks.firstDraw = performance.now();
      }
      drawImage.apply(this, args);
    },
  });
  window.addEventListener(
    'pointerup',
    () => {
      marks.pointerUp = performance.now();
    },
    true,
  );
  const fetchOriginal = window.fetch.bind(window);
  window.fetch = async (input, init) => {
    const body = typeof init?.body === 'string' ? init.body : '';
    const isSceneWrite = body.includes('UPDATE boards SET data');
    const isSceneRead = body.includes('SELECT data, updated_at FROM boards');
    const start = performance.now();
    if (isSceneWrite) marks.writeStart = start;
    const response = await fetchOriginal(input, init);
    // Off the page's own path, so that measuring the read does not slow the opening down.
    if (isSceneRead) {
      void response
        .clone()
        .arrayBuffer()
        .then(() => {
          marks.read = performance.now() - start;
        });
    }
    if (isSceneWrite) {
      await response.clone().arrayBuffer();
      marks.writeEnd = performance.now();
    }
    return response;
  };
}

/** A scene laid out on a grid, each kind in turn, with the picture in the middle. */
function makeScene(picture: string): string {
  const random = lcg(7);
  const columns = 50;
  const elements: Record<string, unknown>[] = [];
  for (let index = 0; index < ELEMENTS; index++) {
    const type = KINDS[index % KINDS.length] ?? 'rectangle';
    const x = (index % columns) * 160;
    const y = Math.floor(index / columns) * 120;
    const base = {
      id: `e${String(index)}`,
      type,
      x,
      y,
      width: 120,
      height: 80,
      strokeColor: '#1e1e1e',
      backgroundColor: index % 3 === 0 ? '#a5d8ff' : 'transparent',
      fillStyle: 'hachure',
      strokeWidth: 2,
      roughness: 1,
      opacity: 100,
      seed: Math.floor(random() * 1e9),
      version: 1,
      versionNonce: 1,
      isDeleted: false,
    };
    if (type === 'text') {
      elements.push({ ...base, text: 'Заметка', originalText: 'Заметка', fontSize: 20, fontFamily: 5 });
    } else if (type === 'arrow' || type === 'line') {
      elements.push({
        ...base,
        points: [
          [0, 0],
          [120, 80],
        ],
      });
    } else if (type === 'freedraw') {
      const points = Array.from({ length: 30 }, (_, step) => [step * 4, Math.round(random() * 80)]);
      elements.push({ ...base, points, pressures: [], simulatePressure: true });
    } else {
      elements.push(base);
    }
  }
  elements.push({
    id: 'picture',
    type: 'image',
    x: 3600,
    y: 1000,
    width: 800,
    height: 600,
    fileId: 'picture',
    status: 'saved',
    version: 1,
    versionNonce: 1,
    isDeleted: false,
  });
  return JSON.stringify(
    {
      type: 'excalidraw',
      version: 2,
      source: 'bench',
      elements,
      appState: { viewBackgroundColor: '#ffffff', gridSize: 20, gridStep: 5, gridModeEnabled: false },
      files: { picture: { id: 'picture', mimeType: 'image/png', dataURL: picture, created: 1 } },
    },
    null,
    2,
  );
}

/** Noise does not compress: a PNG of it at this size is about 1 MB. */
function noisePicture(page: Page): Promise<string> {
  return page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 640;
    canvas.height = 520;
    const context = canvas.getContext('2d');
    if (!context) throw new Error('no 2d context');
    const pixels = context.createImageData(canvas.width, canvas.height);
    const chunk = new Uint8Array(65_536);
    for (let offset = 0; offset < pixels.data.length; offset += chunk.length) {
      crypto.getRandomValues(chunk);
      pixels.data.set(chunk.subarray(0, Math.min(chunk.length, pixels.data.length - offset)), offset);
    }
    for (let index = 3; index < pixels.data.length; index += 4) pixels.data[index] = 255;
    context.putImageData(pixels, 0, 0);
    return canvas.toDataURL('image/png');
  });
}

/** Resolves on the frame after the component's first drawing of elements: that frame was painted. */
async function timeToPaint(page: Page, start: () => void): Promise<number> {
  return page.evaluate(async (startSource) => {
    const marks = (window as unknown as { benchMarks: Marks }).benchMarks;
    marks.firstDraw = null;
    const begin = performance.now();
    // eslint-disable-next-line @typescript-eslint/no-implied-eval -- the step under test, sent as text
    (new Function(startSource) as () => void)();
    await new Promise<void>((resolve) => {
      const check = () => {
        if (marks.firstDraw !== null) {
          requestAnimationFrame(() => {
            resolve();
          });
        } else requestAnimationFrame(check);
      };
      check();
    });
    return performance.now() - begin;
  }, `(${start.toString()})()`);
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

function print(text: string): void {
  process.stdout.write(`${text}\n`);
}

function report(name: string, ours: number[], reference: number[]): void {
  const a = median(ours);
  const b = median(reference);
  print(
    `${name}: board ${a.toFixed(1)} ms, component alone ${b.toFixed(1)} ms, ratio ${(a / b).toFixed(2)} ` +
      `(medians of ${String(ours.length)}; board ${ours.map((value) => value.toFixed(0)).join(' ')}; ` +
      `alone ${reference.map((value) => value.toFixed(0)).join(' ')})`,
  );
}

test('a drawing of 2,000 elements and a 1 MB picture: opening and saving against the component alone', async ({
  page,
  openApp,
  hostDatabase,
}) => {
  await page.addInitScript(instrument);
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto(HARNESS);
  const picture = await noisePicture(page);
  const scene = makeScene(picture);
  print(
    `scene: ${String(ELEMENTS)} elements, picture ${(picture.length / 1e6).toFixed(2)} MB as a data URL, ` +
      `stored text ${(scene.length / 1e6).toFixed(2)} MB`,
  );

  const db = await hostDatabase();
  await openApp();
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible({ timeout: 30_000 });
  const now = Date.now();
  await db.execute(
    "INSERT INTO boards (id, kind, title, data, created_at, updated_at) VALUES ('big', 'drawing', 'Большой рисунок', $1, $2, $2)",
    [scene, now],
  );

  const board: number[] = [];
  const saves: number[] = [];
  const writes: number[] = [];
  const reads: number[] = [];
  for (let round = 0; round <= ROUNDS; round++) {
    await page.evaluate(() => {
      location.hash = '#/boards';
    });
    await expect(page.locator('.board-tile')).toHaveCount(1);
    const elapsed = await timeToPaint(page, () => {
      location.hash = '#/boards/big';
    });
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

  // The component alone: the scene text given, parsed and drawn; the module is loaded once first.
  const alone: number[] = [];
  const aloneSerialise: number[] = [];
  for (let round = 0; round <= ROUNDS; round++) {
    await page.evaluate(() => {
      (window as unknown as { benchUnmount: () => void }).benchUnmount();
    });
    await page.evaluate((text) => {
      (window as unknown as { benchScene: string }).benchScene = text;
    }, scene);
    await page.evaluate((box) => {
      (window as unknown as { benchBox: object }).benchBox = box;
    }, canvasBox);
    const elapsed = await timeToPaint(page, () => {
      const bench = window as unknown as {
        benchScene: string;
        benchBox: object;
        benchMount: (text: string, box: object) => Promise<void>;
      };
      void bench.benchMount(bench.benchScene, bench.benchBox);
    });
    if (round > 0) alone.push(elapsed);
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

  report('open to first paint', board, alone);
  report('save of one change (after the 700 ms quiet period)', saves, aloneSerialise);
  print(
    `of the opening, the read of the stored text through the host: median ${median(reads).toFixed(1)} ms ` +
      `(${reads.map((value) => value.toFixed(0)).join(' ')})`,
  );
  print(
    `of the save, the write through the host alone: median ${median(writes).toFixed(1)} ms ` +
      `(${writes.map((value) => value.toFixed(0)).join(' ')})`,
  );
});
