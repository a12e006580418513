/** How long the page waits after the last edit before it writes. */
export const NOTE_SAVE_DELAY_MS = 500;

export interface NoteWrite {
  title?: string;
  content?: string;
}

export interface NoteSaverOptions {
  /** The values stored when the page opened. */
  title: string;
  content: string;
  /** Stores the fields present; a rejection leaves the saver unsaved and the change dropped. */
  write: (change: NoteWrite) => Promise<void>;
  onSavedChange: (saved: boolean) => void;
}

/**
 * Gathers a note page's edits into one write per pause: a title and a body typed within the delay
 * go out together, and the body's Markdown is built only when a write happens.
 */
export function createNoteSaver({ title, content, write, onSavedChange }: NoteSaverOptions) {
  let pendingTitle: string | undefined;
  let pendingProducer: (() => string) | undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let writing = 0;
  const lastWritten = { title, content };

  const isIdle = () =>
    pendingTitle === undefined && pendingProducer === undefined && timer === undefined && writing === 0;

  const schedule = () => {
    onSavedChange(false);
    clearTimeout(timer);
    timer = setTimeout(() => void flush(), NOTE_SAVE_DELAY_MS);
  };

  const flush = async (): Promise<void> => {
    clearTimeout(timer);
    timer = undefined;
    const change: NoteWrite = {};
    if (pendingTitle !== undefined) change.title = pendingTitle;
    if (pendingProducer !== undefined) change.content = pendingProducer();
    pendingTitle = undefined;
    pendingProducer = undefined;
    if (change.title === undefined && change.content === undefined) return;
    if (change.title !== undefined) lastWritten.title = change.title;
    if (change.content !== undefined) lastWritten.content = change.content;
    writing++;
    try {
      await write(change);
      writing--;
      // An edit made while this write was out still waits for its own.
      if (isIdle()) onSavedChange(true);
    } catch {
      writing--;
    }
  };

  return {
    changeTitle: (next: string) => {
      pendingTitle = next;
      schedule();
    },
    changeContent: (produceMarkdown: () => string) => {
      pendingProducer = produceMarkdown;
      schedule();
    },
    flush,
    /** The title and Markdown last handed to `write`, the loaded ones before any. */
    lastWritten: (): Readonly<{ title: string; content: string }> => ({ ...lastWritten }),
  };
}

export type NoteSaver = ReturnType<typeof createNoteSaver>;
