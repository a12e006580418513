import { useEffect, useSyncExternalStore } from 'react';

/*
 * Excerpts of the notes whose rows are on screen. The lists carry no excerpts: a row shows one
 * truncated line of it, and a screen shows a few dozen rows of ten thousand, so sending them all
 * at start cost most of the start-up time and memory. A row asks for its note's excerpt when it
 * mounts; the asks of one render go out as one statement. Each excerpt is labelled with the
 * note's `updatedAt`, which every write to a note's content advances, so a row whose note changed
 * asks again. The notes store also reloads the excerpts of the rows on screen with its lists and
 * publishes both at once, so rows in view never show an older excerpt beside newer lists.
 */

export interface Excerpt {
  updatedAt: number;
  text: string;
}

export interface ExcerptRow {
  id: string;
  updatedAt: number;
  excerpt: string;
}

/** Beyond this many, the excerpts least recently loaded are dropped (rows scrolled long past). */
const KEPT_EXCERPTS = 5_000;

export class NoteExcerpts {
  private readonly entries = new Map<string, Excerpt>();
  /** Rows showing each note: their excerpts are reloaded with the store. */
  private readonly watched = new Map<string, number>();
  private readonly queued = new Set<string>();
  private readonly inFlight = new Set<string>();
  private readonly listeners = new Set<() => void>();
  private flushScheduled = false;

  constructor(private readonly load: (ids: readonly string[]) => Promise<ExcerptRow[]>) {}

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  get(id: string): Excerpt | undefined {
    return this.entries.get(id);
  }

  /** A row shows the note from now until the returned function is called. */
  watch(id: string): () => void {
    this.watched.set(id, (this.watched.get(id) ?? 0) + 1);
    return () => {
      const count = (this.watched.get(id) ?? 1) - 1;
      if (count > 0) this.watched.set(id, count);
      else this.watched.delete(id);
    };
  }

  /** Asks for the note's excerpt unless one as new as `updatedAt` is held or already on its way. */
  request(id: string, updatedAt: number): void {
    const held = this.entries.get(id);
    if ((held && held.updatedAt >= updatedAt) || this.inFlight.has(id)) return;
    this.queued.add(id);
    if (this.flushScheduled) return;
    this.flushScheduled = true;
    // Rows of one render ask one after another; a microtask later they go out together.
    queueMicrotask(() => {
      this.flushScheduled = false;
      void this.flush();
    });
  }

  /**
   * Loads the excerpts of every note on screen; the returned function publishes them. The store
   * calls it beside its list queries and publishes with the lists.
   */
  async reloadWatched(): Promise<() => void> {
    const ids = [...this.watched.keys()];
    if (ids.length === 0) return () => undefined;
    const rows = await this.load(ids);
    return () => {
      this.store(rows);
    };
  }

  /** Forgets every excerpt, for tests that start from an empty database. */
  clear(): void {
    this.entries.clear();
    this.queued.clear();
    this.inFlight.clear();
  }

  private async flush(): Promise<void> {
    const ids = [...this.queued];
    this.queued.clear();
    if (ids.length === 0) return;
    for (const id of ids) this.inFlight.add(id);
    try {
      this.store(await this.load(ids));
    } finally {
      for (const id of ids) this.inFlight.delete(id);
    }
  }

  private store(rows: readonly ExcerptRow[]): void {
    let changed = false;
    for (const { id, updatedAt, excerpt } of rows) {
      const held = this.entries.get(id);
      if (held && held.updatedAt === updatedAt && held.text === excerpt) continue;
      // Re-inserted, so the oldest in insertion order is the one least recently loaded.
      this.entries.delete(id);
      this.entries.set(id, { updatedAt, text: excerpt });
      changed = true;
    }
    for (const id of this.entries.keys()) {
      if (this.entries.size <= KEPT_EXCERPTS) break;
      if (!this.watched.has(id)) this.entries.delete(id);
    }
    if (changed) for (const listener of this.listeners) listener();
  }
}

/**
 * The excerpt of a note a row shows: undefined until it first arrives; after a change of the
 * note, the previous text until the new one arrives.
 */
export function useExcerptOf(excerpts: NoteExcerpts, id: string, updatedAt: number): string | undefined {
  const held = useSyncExternalStore(excerpts.subscribe, () => excerpts.get(id));
  useEffect(() => excerpts.watch(id), [excerpts, id]);
  useEffect(() => {
    excerpts.request(id, updatedAt);
  }, [excerpts, id, updatedAt, held]);
  return held?.text;
}
