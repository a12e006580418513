import { DrawingSceneWriter, type SceneElement, type SceneFiles, type StoredAppState } from './drawingScene';

export const DRAWING_SAVE_DELAY = 700;

/** Runs `work` when the page has time, telling it whether time is left in that slice. */
function whenIdle(work: (hasTime: () => boolean) => void): void {
  if (typeof requestIdleCallback === 'function') {
    requestIdleCallback((deadline) => {
      work(() => deadline.timeRemaining() > 1);
    });
  } else {
    // Without idle callbacks (the window's engine has none), slices of a few milliseconds, each a
    // task of its own, so that input and frames come in between.
    setTimeout(() => {
      const end = performance.now() + 8;
      work(() => performance.now() < end);
    }, 0);
  }
}

/**
 * What tells one report of the canvas from the next: the sum of every element's version, deleted
 * ones included, so a deletion counts too, and how many images it holds. The canvas reports on
 * every pointer move, scroll and zoom, so this must stay a single pass over the elements.
 */
export interface SceneMark {
  sceneNumber: number;
  fileCount: number;
}

export function sceneMark(elements: readonly SceneElement[], files: SceneFiles): SceneMark {
  let sceneNumber = 0;
  for (const element of elements) sceneNumber += element.version;
  return { sceneNumber, fileCount: Object.keys(files).length };
}

/** Where the saver's scenes go: each as the segments that join to its text. */
export interface SceneWrites {
  write(segments: readonly string[]): Promise<void>;
  /** Told the opened scene's segments once they are written ahead. */
  adopt?(segments: readonly string[]): void;
}

interface PendingSave<E extends SceneElement> {
  elements: readonly E[];
  appState: StoredAppState;
  files: SceneFiles;
}

/**
 * Turns the canvas's change reports into writes of the board's text, one per quiet period. Only a
 * change of the elements or of the images is a change: state alone (background, grid, scrolling)
 * waits for the next one, which writes it along.
 */
export class DrawingSaver<E extends SceneElement = SceneElement> {
  private recorded: SceneMark | null = null;
  private pending: PendingSave<E> | null = null;
  private timer: ReturnType<typeof setTimeout> | null = null;
  // Writes go one after another: each is made against the text the one before left, and two in
  // flight at once could arrive in either order, leaving the older scene stored. A scene made
  // while one is written waits; a later one replaces it, as each holds the whole drawing.
  private writing = false;
  private readonly scenes = new DrawingSceneWriter<E>();
  private waiting: readonly string[] | null = null;

  constructor(
    private readonly writes: SceneWrites,
    /** The page's origin, which the scene names as its source. */
    private readonly source: string,
  ) {}

  report(elements: readonly E[], appState: StoredAppState, files: SceneFiles): void {
    const mark = sceneMark(elements, files);
    const recorded = this.recorded;
    this.recorded = mark;
    // The first report is the opened scene itself.
    if (recorded === null) {
      this.prepare(elements, appState, files);
      return;
    }
    if (recorded.sceneNumber === mark.sceneNumber && recorded.fileCount === mark.fileCount) return;
    this.pending = { elements, appState, files };
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.save();
    }, DRAWING_SAVE_DELAY);
  }

  /** Writes the pending change now; also what leaving the board does. */
  save(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    const pending = this.pending;
    this.pending = null;
    if (pending === null) return;
    this.send(this.scenes.segments(pending.elements, pending.appState, pending.files, this.source));
  }

  /** Writes the opened scene's text ahead in the page's idle time, a slice at a time. */
  private prepare(elements: readonly E[], appState: StoredAppState, files: SceneFiles): void {
    const step = (from: number) => {
      whenIdle((hasTime) => {
        const done = this.scenes.prepare(elements, files, from, hasTime);
        if (done < elements.length) step(done);
        else this.writes.adopt?.(this.scenes.segments(elements, appState, files, this.source));
      });
    };
    step(0);
  }

  private send(segments: readonly string[]): void {
    if (this.writing) {
      this.waiting = segments;
      return;
    }
    this.writing = true;
    this.writes
      .write(segments)
      // A failed write is reported and dropped: the next change writes the scene again.
      .catch((error: unknown) => {
        console.error('Рисунок не сохранён', error);
      })
      .finally(() => {
        this.writing = false;
        const next = this.waiting;
        this.waiting = null;
        if (next !== null) this.send(next);
      });
  }
}
