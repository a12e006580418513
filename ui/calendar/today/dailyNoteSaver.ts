/** Quiet time after the last keystroke before the daily note is written. */
export const DAILY_NOTE_SAVE_DELAY_MS = 600;

export interface DailyNoteSaverOptions {
  /** Whether the day's note is there and out of the trash when the page read it. */
  exists: boolean;
  /** Writes the day's note with this Markdown, making or reviving it first. */
  store: (markdown: string) => Promise<void>;
  onError: (error: unknown) => void;
  /** Told at once of every write queued, with a promise that settles when it has finished. */
  onWrite?: (written: Promise<void>) => void;
}

/**
 * Gathers the daily note's edits into one write per pause. The Markdown is built only when a write
 * happens, and writes go out one after another, so a later text can never be overwritten by an
 * earlier one that was slower to arrive.
 */
export function createDailyNoteSaver({ exists, store, onError, onWrite }: DailyNoteSaverOptions) {
  let noteExists = exists;
  let pending: (() => string) | undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let writes = Promise.resolve();

  const flush = (): Promise<void> => {
    clearTimeout(timer);
    timer = undefined;
    const produce = pending;
    pending = undefined;
    if (!produce) return writes;
    const markdown = produce();
    // An untouched day has no daily note: blank text does not make one.
    if (!noteExists && markdown.trim() === '') return writes;
    noteExists = true;
    writes = writes.then(() => store(markdown)).catch(onError);
    onWrite?.(writes);
    return writes;
  };

  return {
    changeContent: (produceMarkdown: () => string) => {
      pending = produceMarkdown;
      clearTimeout(timer);
      timer = setTimeout(() => void flush(), DAILY_NOTE_SAVE_DELAY_MS);
    },
    /** Writes what is pending now; resolves once every write so far has finished. */
    flush,
  };
}

export type DailyNoteSaver = ReturnType<typeof createDailyNoteSaver>;
