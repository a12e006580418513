import { writeFileSync } from 'node:fs';
import path from 'node:path';
import { lcg } from '../../testing/notesSeed';
import { median } from '../../testing/sqliteShell';
import { SCENE_FILE } from './drawingHarness/sceneFile';
import { harnessOutDir } from './harnessConfig';

/*
 * What the drawing benchmark measures, the same in Chromium and in the real window: a drawing of
 * 2,000 elements and one picture of about 1 MB,
 * - open: from the boards page to the first frame in which the drawing's elements are painted on
 *   the component's canvas (the board's module, the stored text read over the host, parsed, handed
 *   to the component, drawn);
 * - save: one rectangle drawn on it, from the pointer's release to the end of the write of the
 *   scene, less the quiet period the save waits for on purpose;
 * against the reference: the component alone on a page of its own (built for production the same
 * way) loading the same scene, to the same paint: mounted at once, as the board is, it reads the
 * scene's text from a file served beside its page, parses it and draws it with the same settings.
 * The component given the text already in memory is printed too, the stricter figure (it leaves
 * out any read at all). For the save, the reference is the component's own file format written
 * from the scene it holds after the same rectangle.
 */

export const ELEMENTS = 2_000;
export const ROUNDS = 7;
export const SAVE_DELAY = 700;
export const BOARD_ID = 'big';
const KINDS = ['rectangle', 'ellipse', 'diamond', 'text', 'arrow', 'line', 'freedraw'] as const;

export interface Marks {
  /** When the component first drew an element onto its scene canvas since the last reset. */
  firstDraw: number | null;
  /** Start and end of the last write of a board's scene through the host. */
  writeStart: number | null;
  writeEnd: number | null;
  /** How long the last read of a board's scene through the host took, to the reply's last byte. */
  read: number | null;
  pointerUp: number | null;
}

/** What `instrument` leaves in the page. */
export interface BenchPage {
  benchMarks: Marks;
  /**
   * Opens the board (`board`), or mounts the component alone in the box the page was given: with
   * the scene text it was given (`given`) or with the scene file it loads (`loaded`); calls
   * `done` with the time to the frame after the first element drawn.
   */
  benchPaint: (kind: PaintKind, done: (ms: number) => void) => void;
}

export type PaintKind = 'board' | 'given' | 'loaded';

/**
 * Run in the page before the step measured (in Chromium before the page's own scripts): marks the
 * first element drawn onto the component's scene canvas (it draws each element from a cache with
 * drawImage), the last pointer release, and the scene reads and writes the page sends to the host,
 * over either transport: requests to the host's server, or the window's reply channel.
 */
export function instrument(): void {
  const marks: Marks = { firstDraw: null, writeStart: null, writeEnd: null, read: null, pointerUp: null };
  const page = window as unknown as Window &
    BenchPage & {
      benchMount?: (text: string, box: object) => Promise<void>;
      benchLoad?: (box: object) => Promise<void>;
      benchScene?: string;
      benchBox?: object;
    };
  page.benchMarks = marks;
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
  const isSceneWrite = (body: string) => body.includes('UPDATE boards SET data');
  const isSceneRead = (body: string) => body.includes('SELECT data, updated_at FROM boards');

  const fetchOriginal = window.fetch.bind(window);
  window.fetch = async (input, init) => {
    const body = typeof init?.body === 'string' ? init.body : '';
    const start = performance.now();
    if (isSceneWrite(body)) marks.writeStart = start;
    // The browser's own timing of the request: reading a copy of the reply to see when it ends
    // would add the copy's work to the opening measured.
    if (isSceneRead(body)) {
      const observer = new PerformanceObserver((list) => {
        const entry = list
          .getEntries()
          .find((candidate) => candidate.name.includes('/ipc/') && Math.abs(candidate.startTime - start) < 2);
        if (entry instanceof PerformanceResourceTiming) {
          marks.read = entry.responseEnd - start;
          observer.disconnect();
        }
      });
      observer.observe({ type: 'resource' });
    }
    const response = await fetchOriginal(input, init);
    if (isSceneWrite(body)) {
      await response.clone().arrayBuffer();
      marks.writeEnd = performance.now();
    }
    return response;
  };

  const handler = (
    window as unknown as {
      webkit?: { messageHandlers?: { noctavo?: { postMessage: (m: string) => Promise<unknown> } } };
    }
  ).webkit?.messageHandlers?.noctavo;
  if (handler) {
    const post = handler.postMessage.bind(handler);
    handler.postMessage = async (message) => {
      const start = performance.now();
      if (isSceneWrite(message)) marks.writeStart = start;
      const reply = await post(message);
      if (isSceneRead(message)) marks.read = performance.now() - start;
      if (isSceneWrite(message)) marks.writeEnd = performance.now();
      return reply;
    };
  }

  page.benchPaint = (kind, done) => {
    marks.firstDraw = null;
    const begin = performance.now();
    if (kind === 'board') window.location.hash = '#/boards/big';
    else if (kind === 'loaded' && page.benchLoad && page.benchBox) {
      void page.benchLoad(page.benchBox);
    } else if (kind === 'given' && page.benchMount && page.benchScene !== undefined && page.benchBox) {
      void page.benchMount(page.benchScene, page.benchBox);
    } else throw new Error('the page was given no scene to mount');
    const check = () => {
      if (marks.firstDraw !== null) {
        requestAnimationFrame(() => {
          done(performance.now() - begin);
        });
      } else requestAnimationFrame(check);
    };
    check();
  };
}

/** Run in the page: noise does not compress, so a PNG of it at this size is about 1 MB. */
export function paintNoisePicture(): string {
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
}

/** A scene laid out on a grid, each kind in turn, with the picture in the middle. */
export function makeScene(picture: string): string {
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

/** Puts the scene where the page of the component alone loads it from (`loaded`). */
export function writeSceneFile(scene: string): void {
  writeFileSync(path.join(harnessOutDir('drawing'), SCENE_FILE), scene);
}

export const INSERT_BOARD =
  "INSERT INTO boards (id, kind, title, data, created_at, updated_at) VALUES ('big', 'drawing', 'Большой рисунок', $1, $2, $2)";

export function print(text: string): void {
  process.stdout.write(`${text}\n`);
}

export function report(name: string, ours: number[], reference: number[]): void {
  const a = median(ours);
  const b = median(reference);
  print(
    `${name}: board ${a.toFixed(1)} ms, component alone ${b.toFixed(1)} ms, ratio ${(a / b).toFixed(2)} ` +
      `(medians of ${String(ours.length)}; board ${ours.map((value) => value.toFixed(0)).join(' ')}; ` +
      `alone ${reference.map((value) => value.toFixed(0)).join(' ')})`,
  );
}

/**
 * The save set against the same reference as the opening, the component alone loading the scene.
 * The line before sets it against the component's own writing of its file format, the stricter.
 */
export function reportSaveAgainstOpening(saves: number[], opening: number[]): void {
  print(
    `save of one change against the component alone loading the scene: ratio ` +
      (median(saves) / median(opening)).toFixed(2),
  );
}

export function reportParts(reads: number[], writes: number[]): void {
  print(
    `of the opening, the read of the stored text through the host: median ${median(reads).toFixed(1)} ms ` +
      `(${reads.map((value) => value.toFixed(0)).join(' ')})`,
  );
  print(
    `of the save, the write through the host alone: median ${median(writes).toFixed(1)} ms ` +
      `(${writes.map((value) => value.toFixed(0)).join(' ')})`,
  );
}
