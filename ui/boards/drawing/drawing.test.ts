import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DRAWING_SAVE_DELAY, DrawingSaver } from './drawingSaver';
import {
  buildDrawingScene,
  DrawingSceneWriter,
  drawingSceneText,
  readStoredScene,
  type DrawingScene,
  type SceneElement,
  type SceneFile,
  type StoredAppState,
} from './drawingScene';

interface TestElement extends SceneElement {
  points?: number[][];
  lastCommittedPoint?: number[] | null;
}

const element = (id: string, version: number, extra: Partial<TestElement> = {}): TestElement => ({
  id,
  type: 'rectangle',
  version,
  isDeleted: false,
  ...extra,
});

const image = (id: string): SceneFile => ({
  mimeType: 'image/png',
  id,
  dataURL: `data:image/png;base64,${id}`,
  created: 1,
  lastRetrieved: 2,
});

/** The canvas state carries far more than the drawing; none of it may reach the board. */
const canvasState = (viewBackgroundColor = '#ffffff') =>
  ({
    viewBackgroundColor,
    gridSize: 20,
    gridStep: 5,
    gridModeEnabled: false,
    scrollX: 120,
    zoom: { value: 2 },
    selectedElementIds: { a: true },
    activeTool: { type: 'rectangle' },
    currentItemStrokeColor: '#e03131',
  }) as StoredAppState;

describe('saving a drawing', () => {
  let writes: string[];
  let saver: DrawingSaver<TestElement>;
  const written = () => writes.map((text) => JSON.parse(text) as DrawingScene<TestElement>);

  beforeEach(() => {
    vi.useFakeTimers();
    writes = [];
    saver = new DrawingSaver<TestElement>(
      {
        write: (segments) => {
          writes.push(segments.join(''));
          return Promise.resolve();
        },
      },
      'app://noctavo',
    );
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('takes the first report as the opened scene and writes nothing for it, however it differs', () => {
    saver.report([element('a', 9)], canvasState(), { f1: image('f1') });
    vi.advanceTimersByTime(5 * DRAWING_SAVE_DELAY);
    saver.save();
    expect(writes).toEqual([]);
  });

  it('writes a new background colour only along with the next change of an element', () => {
    const rectangle = element('a', 3);
    saver.report([rectangle], canvasState(), {});
    saver.report([rectangle], canvasState('#ffc9c9'), {});
    vi.advanceTimersByTime(5 * DRAWING_SAVE_DELAY);
    expect(writes).toEqual([]);

    const line = element('b', 1, { type: 'line', points: [[0, 0]], lastCommittedPoint: [4, 4] });
    saver.report([rectangle, line], canvasState('#ffc9c9'), {});
    vi.advanceTimersByTime(DRAWING_SAVE_DELAY - 1);
    expect(writes).toEqual([]);
    vi.advanceTimersByTime(1);

    expect(writes).toHaveLength(1);
    const scene = written()[0];
    expect(scene).toEqual({
      type: 'excalidraw',
      version: 2,
      source: 'app://noctavo',
      elements: [rectangle, { ...line, lastCommittedPoint: null }],
      appState: { viewBackgroundColor: '#ffc9c9', gridSize: 20, gridStep: 5, gridModeEnabled: false },
      files: {},
    });
    // Indented as the component writes its files.
    expect(writes[0]).toBe(JSON.stringify(scene, null, 2));
  });

  it('writes once, 700 ms after the last of a burst of changes, with the last report', () => {
    saver.report([element('a', 1)], canvasState(), {});
    for (let version = 2; version <= 6; version++) {
      saver.report([element('a', version)], canvasState(), {});
      vi.advanceTimersByTime(DRAWING_SAVE_DELAY - 100);
    }
    expect(writes).toEqual([]);
    vi.advanceTimersByTime(100);
    expect(written().map((scene) => scene.elements.map((stored) => stored.version))).toEqual([[6]]);
    vi.advanceTimersByTime(5 * DRAWING_SAVE_DELAY);
    expect(writes).toHaveLength(1);
  });

  it('writes at once when the board is left, and only what is still waiting', () => {
    saver.report([], canvasState(), {});
    saver.report([element('a', 1)], canvasState(), {});
    saver.save();
    expect(written().map((scene) => scene.elements.length)).toEqual([1]);
    saver.save();
    vi.advanceTimersByTime(5 * DRAWING_SAVE_DELAY);
    expect(writes).toHaveLength(1);
  });

  it('writes the opened scene ahead while idle and offers it, writing nothing', () => {
    const adopted: string[] = [];
    const ahead = new DrawingSaver<TestElement>(
      {
        write: () => Promise.reject(new Error('nothing should be written')),
        adopt: (segments) => adopted.push(segments.join('')),
      },
      'app://noctavo',
    );
    const opened = [element('a', 1), element('b', 2, { isDeleted: true })];
    ahead.report(opened, canvasState(), { f1: image('f1') });
    vi.advanceTimersByTime(5_000);
    expect(adopted).toEqual([
      drawingSceneText(buildDrawingScene(opened, canvasState(), { f1: image('f1') }, 'app://noctavo')),
    ]);
  });

  it('starts a write only when the one before has ended, and then with the latest scene only', async () => {
    const finish: Array<(failed?: boolean) => void> = [];
    const sent: number[] = [];
    const slow = new DrawingSaver<TestElement>(
      {
        write: (segments) => {
          sent.push((JSON.parse(segments.join('')) as DrawingScene<TestElement>).elements.length);
          return new Promise<void>((resolve, reject) => {
            finish.push((failed) => {
              if (failed) reject(new Error('нет связи'));
              else resolve();
            });
          });
        },
      },
      'app://noctavo',
    );
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const shapes = (count: number) =>
      Array.from({ length: count }, (_, index) => element(`e${String(index)}`, 1));

    slow.report([], canvasState(), {});
    for (const count of [1, 2, 3]) {
      slow.report(shapes(count), canvasState(), {});
      slow.save();
    }
    expect(sent).toEqual([1]);
    // The first write fails: the scene waiting is still written, and the one in between never is.
    finish[0]?.(true);
    await vi.waitFor(() => {
      expect(sent).toEqual([1, 3]);
    });
    finish[1]?.();
    slow.report(shapes(4), canvasState(), {});
    slow.save();
    await vi.waitFor(() => {
      expect(sent).toEqual([1, 3, 4]);
    });
    expect(error).toHaveBeenCalledTimes(1);
    error.mockRestore();
  });

  it.each([
    [
      'a deletion: the versions still add up with the deleted element',
      [element('a', 2), element('b', 4)],
      [element('a', 2), element('b', 5, { isDeleted: true })],
      {},
      ['a'],
    ],
    [
      'a new image file alone: the element count and versions stay',
      [element('a', 2)],
      [element('a', 2)],
      { f1: image('f1') },
      ['a'],
    ],
  ])('counts %s', (_, before, after, filesAfter, storedIds) => {
    saver.report(before, canvasState(), {});
    saver.report(after, canvasState(), filesAfter);
    vi.advanceTimersByTime(DRAWING_SAVE_DELAY);
    expect(written().map((scene) => scene.elements.map((stored) => stored.id))).toEqual([storedIds]);
  });
});

describe('the stored scene', () => {
  it('keeps only the images a live element shows', () => {
    const scene = buildDrawingScene(
      [
        element('shown', 1, { type: 'image', fileId: 'f-shown' }),
        element('gone', 2, { type: 'image', fileId: 'f-deleted', isDeleted: true }),
        element('missing', 1, { type: 'image', fileId: 'f-never-loaded' }),
      ],
      canvasState(),
      { 'f-shown': image('f-shown'), 'f-deleted': image('f-deleted'), 'f-pasted': image('f-pasted') },
      'app://noctavo',
    );
    expect(scene.elements.map((stored) => stored.id)).toEqual(['shown', 'missing']);
    expect(scene.files).toEqual({ 'f-shown': image('f-shown') });
  });

  it('writes, from the parts it keeps, the same text as a whole pass, through changes in place', () => {
    // Fields of every kind the canvas stores: nested lists and records, nulls, an absent value.
    const shapes: TestElement[] = [
      { ...element('box', 1), versionNonce: 11, boundElements: [{ id: 'arrow', type: 'arrow' }], link: null },
      {
        ...element('arrow', 3, {
          type: 'arrow',
          points: [
            [0, 0],
            [5, 9],
          ],
          lastCommittedPoint: [5, 9],
        }),
        groupIds: [],
      },
      { ...element('label', 2, { type: 'text' }), text: 'Строка\n"в кавычках" 🎨\\', customData: undefined },
      element('photo', 1, { type: 'image', fileId: '123' }),
      element('picture', 1, { type: 'image', fileId: 'f1' }),
      element('erased', 4, { isDeleted: true }),
    ] as TestElement[];
    const files: Record<string, { -readonly [K in keyof SceneFile]: SceneFile[K] }> = {
      f1: image('f1'),
      '123': image('123'),
      unused: image('unused'),
    };
    const writer = new DrawingSceneWriter<TestElement>();
    const expectSameText = (elements: TestElement[], state = canvasState()) => {
      expect(writer.segments(elements, state, files, 'app://noctavo').join('')).toBe(
        drawingSceneText(buildDrawingScene(elements, state, files, 'app://noctavo')),
      );
    };

    // Written ahead in two slices, as the page's idle time allows, then used by the save.
    let slice = 2;
    expect(writer.prepare(shapes, files, 0, () => slice-- > 0)).toBe(2);
    expect(writer.prepare(shapes, files, 2, () => true)).toBe(shapes.length);
    expectSameText(shapes);
    // The canvas moves a shape by changing the same object, with a new version and nonce.
    Object.assign(shapes[0] as object, { x: 40, version: 2, versionNonce: 12 });
    Object.assign(shapes[1] as object, {
      points: [
        [0, 0],
        [7, 7],
      ],
      version: 4,
    });
    files.f1 = { ...image('f1'), dataURL: 'data:image/png;base64,bmV3' };
    if (files['123']) files['123'].lastRetrieved = 99;
    expectSameText(shapes, canvasState('#ffc9c9'));
    expectSameText(shapes.slice(3));
    expectSameText([]);
  });

  it('reads back what it wrote, and an empty text as an empty drawing', () => {
    const scene = buildDrawingScene([element('a', 1)], canvasState('#a5d8ff'), {}, 'x');
    expect(readStoredScene(JSON.stringify(scene, null, 2))).toEqual({
      elements: scene.elements,
      appState: scene.appState,
      files: {},
    });
    expect(readStoredScene('')).toEqual({ elements: [], appState: {}, files: {} });
  });

  it.each(['{"elements": [', 'not a drawing', '{elements: []}'])(
    'gives nothing for a text that is not JSON: %s',
    (text) => {
      expect(readStoredScene(text)).toBeNull();
    },
  );

  it('leaves parts of the wrong kind for the component to fill in', () => {
    expect(
      readStoredScene(
        '{"elements": [1, {"id": "a"}], "appState": {"gridSize": "big", "zoom": 3}, "files": []}',
      ),
    ).toEqual({ elements: [{ id: 'a' }], appState: {}, files: {} });
  });
});
