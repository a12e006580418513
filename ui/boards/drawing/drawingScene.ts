/**
 * The stored drawing: the canvas component's own scene document, as it writes one to a file, with
 * only what the drawing itself is. Kept free of the component so that reading and writing the
 * board's text costs nothing to load and is checked on its own.
 */

/** What the saving relies on in every element the canvas reports. */
export interface SceneElement {
  readonly id: string;
  readonly type: string;
  /** Grows with every change of the element. */
  readonly version: number;
  /** Drawn anew with every change, so that two edits to the same version still differ. */
  readonly versionNonce?: number;
  readonly isDeleted: boolean;
  /** Set on images: the key of their picture in the files. */
  readonly fileId?: string | null;
}

/** An image the canvas holds, whole, as a data URL. */
export interface SceneFile {
  readonly mimeType: string;
  readonly id: string;
  readonly dataURL: string;
  readonly created: number;
  readonly lastRetrieved?: number;
}

export type SceneFiles = Readonly<Record<string, SceneFile>>;

/** The part of the canvas state that belongs to the drawing rather than to the visit. */
export interface StoredAppState {
  viewBackgroundColor: string;
  gridSize: number;
  gridStep: number;
  gridModeEnabled: boolean;
}

export interface DrawingScene<E extends SceneElement = SceneElement> {
  type: typeof SCENE_TYPE;
  version: typeof SCENE_VERSION;
  /** The page that wrote it; never read back. */
  source: string;
  elements: E[];
  appState: StoredAppState;
  files: Record<string, SceneFile>;
}

/** The scene handed to the canvas when a board opens. */
export interface OpeningScene {
  elements: unknown[];
  appState: Partial<StoredAppState>;
  files: Record<string, SceneFile>;
}

/** The component's own format tag and version, so that a saved board also opens as its file. */
export const SCENE_TYPE = 'excalidraw';
export const SCENE_VERSION = 2;

const LINEAR_TYPES = new Set(['line', 'arrow']);

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const liveElements = <E extends SceneElement>(elements: readonly E[]): E[] =>
  elements.filter((element) => !element.isDeleted);

// The point a line is being drawn towards means nothing once it is stored; the component's own
// file writer drops it the same way.
const storedElement = <E extends SceneElement>(element: E): E =>
  LINEAR_TYPES.has(element.type) ? { ...element, lastCommittedPoint: null } : element;

function referencedFiles(live: readonly SceneElement[], files: SceneFiles): Record<string, SceneFile> {
  const referenced: Record<string, SceneFile> = {};
  for (const element of live) {
    const file = element.fileId ? files[element.fileId] : undefined;
    if (element.fileId && file) referenced[element.fileId] = file;
  }
  return referenced;
}

const storedAppState = (appState: StoredAppState): StoredAppState => ({
  viewBackgroundColor: appState.viewBackgroundColor,
  gridSize: appState.gridSize,
  gridStep: appState.gridStep,
  gridModeEnabled: appState.gridModeEnabled,
});

/**
 * The stored drawing as an object: what a board's text holds, and what `DrawingSceneWriter`
 * writes piece by piece, character for character the same as `drawingSceneText` of this.
 */
export function buildDrawingScene<E extends SceneElement>(
  elements: readonly E[],
  appState: StoredAppState,
  files: SceneFiles,
  source: string,
): DrawingScene<E> {
  const live = liveElements(elements);
  return {
    type: SCENE_TYPE,
    version: SCENE_VERSION,
    source,
    elements: live.map(storedElement),
    appState: storedAppState(appState),
    files: referencedFiles(live, files),
  };
}

export function drawingSceneText(scene: DrawingScene): string {
  return JSON.stringify(scene, null, 2);
}

/** A value's indented text as it stands `depth` levels down in the scene's text. */
function nestedText(value: unknown, depth: number): string {
  // Strings in the text hold no line breaks (they are escaped), so every break is indentation.
  return JSON.stringify(value, null, 2).replace(/\n/g, `\n${'  '.repeat(depth)}`);
}

interface WrittenPart {
  readonly stamp: unknown;
  readonly text: string;
}

/**
 * Writes the same text as `drawingSceneText(buildDrawingScene(…))`, character for character, as a
 * list of segments that join to it, and keeps the text of each element and picture from the last
 * time, writing again only those that changed. A drawing of thousands of shapes and megabytes of
 * pictures that gained one line is then compared with the last save segment by segment, and only
 * the changed stretch is ever put together: joining the whole text alone takes 70-100 ms in the
 * window's engine. The canvas changes an element in place but always with a new version and
 * nonce, which is what a kept text is told by.
 */
export class DrawingSceneWriter<E extends SceneElement = SceneElement> {
  private elementTexts = new WeakMap<E, WrittenPart>();
  private fileTexts = new WeakMap<SceneFile, WrittenPart>();

  segments(elements: readonly E[], appState: StoredAppState, files: SceneFiles, source: string): string[] {
    const live = liveElements(elements);
    const fileEntries = Object.entries(referencedFiles(live, files));
    const segments = [
      `{\n  "type": ${JSON.stringify(SCENE_TYPE)},\n  "version": ${JSON.stringify(SCENE_VERSION)},` +
        `\n  "source": ${JSON.stringify(source)},\n  "elements": ${live.length === 0 ? '[]' : '[\n'}`,
    ];
    live.forEach((element, index) => {
      if (index > 0) segments.push(',\n');
      segments.push(this.elementText(element));
    });
    segments.push(
      `${live.length === 0 ? '' : '\n  ]'},\n  "appState": ${nestedText(storedAppState(appState), 1)},` +
        `\n  "files": ${fileEntries.length === 0 ? '{}' : '{\n'}`,
    );
    fileEntries.forEach(([id, file], index) => {
      if (index > 0) segments.push(',\n');
      segments.push(this.fileText(id, file));
    });
    segments.push(`${fileEntries.length === 0 ? '' : '\n  }'}\n}`);
    return segments;
  }

  /**
   * Writes ahead the texts of a scene's parts, in order, for as long as `hasTime` allows, so that
   * the first save after opening a large drawing need not write it whole. Returns how many
   * elements are done; called again with that, it goes on from there, and the pictures come last.
   */
  prepare(elements: readonly E[], files: SceneFiles, from: number, hasTime: () => boolean): number {
    let done = from;
    for (; done < elements.length && hasTime(); done++) {
      const element = elements[done];
      if (element && !element.isDeleted) this.elementText(element);
    }
    if (done === elements.length) {
      for (const [id, file] of Object.entries(referencedFiles(liveElements(elements), files))) {
        this.fileText(id, file);
      }
    }
    return done;
  }

  private elementText(element: E): string {
    const stamp = `${String(element.version)}:${String(element.versionNonce)}`;
    return this.part(this.elementTexts, element, stamp, () => `    ${nestedText(storedElement(element), 2)}`);
  }

  private fileText(id: string, file: SceneFile): string {
    return this.part(
      this.fileTexts,
      file,
      { ...file, key: id },
      () => `    ${JSON.stringify(id)}: ${nestedText(file, 2)}`,
    );
  }

  private part<K extends object>(
    kept: WeakMap<K, WrittenPart>,
    key: K,
    stamp: unknown,
    write: () => string,
  ): string {
    const written = kept.get(key);
    if (written && sameStamp(written.stamp, stamp)) return written.text;
    const text = write();
    kept.set(key, { stamp, text });
    return text;
  }
}

function sameStamp(a: unknown, b: unknown): boolean {
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return a === b;
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = Object.keys(right);
  return keys.length === Object.keys(left).length && keys.every((key) => left[key] === right[key]);
}

/**
 * The scene a board's stored text opens with: empty text is an empty drawing, and text that is not
 * JSON gives null, for a board that shows nothing and is never written over. Parts of the wrong
 * kind are left for the component to fill in with its defaults.
 */
export function readStoredScene(text: string): OpeningScene | null {
  if (text === '') return { elements: [], appState: {}, files: {} };
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return null;
  }
  const scene = isRecord(parsed) ? parsed : {};
  const elements = Array.isArray(scene.elements) ? scene.elements.filter(isRecord) : [];
  const appState: Partial<StoredAppState> = {};
  if (isRecord(scene.appState)) {
    const stored = scene.appState;
    if (typeof stored.viewBackgroundColor === 'string') {
      appState.viewBackgroundColor = stored.viewBackgroundColor;
    }
    if (typeof stored.gridSize === 'number') appState.gridSize = stored.gridSize;
    if (typeof stored.gridStep === 'number') appState.gridStep = stored.gridStep;
    if (typeof stored.gridModeEnabled === 'boolean') appState.gridModeEnabled = stored.gridModeEnabled;
  }
  const files = isRecord(scene.files) ? (scene.files as Record<string, SceneFile>) : {};
  return { elements, appState, files };
}
