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

export function buildDrawingScene<E extends SceneElement>(
  elements: readonly E[],
  appState: StoredAppState,
  files: SceneFiles,
  source: string,
): DrawingScene<E> {
  const live = elements.filter((element) => !element.isDeleted);
  const referenced: Record<string, SceneFile> = {};
  for (const element of live) {
    const file = element.fileId ? files[element.fileId] : undefined;
    if (element.fileId && file) referenced[element.fileId] = file;
  }
  return {
    type: SCENE_TYPE,
    version: SCENE_VERSION,
    source,
    // The point a line is being drawn towards means nothing once it is stored; the component's
    // own file writer drops it the same way.
    elements: live.map((element) =>
      LINEAR_TYPES.has(element.type) ? { ...element, lastCommittedPoint: null } : element,
    ),
    appState: {
      viewBackgroundColor: appState.viewBackgroundColor,
      gridSize: appState.gridSize,
      gridStep: appState.gridStep,
      gridModeEnabled: appState.gridModeEnabled,
    },
    files: referenced,
  };
}

export function drawingSceneText(scene: DrawingScene): string {
  return JSON.stringify(scene, null, 2);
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
