import { describe, expect, it } from 'vitest';
import type { Folder } from '../data';
import type { Tag } from './records';
import { noteSummary as note } from '../testing/noteSummaries';
import { createNotesStore, type NotesLists } from './notesStore';

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** Loaders whose every call waits until the test settles it, so finishing order is the test's choice. */
function pendingLoaders() {
  const calls: { [K in keyof NotesLists]: ReturnType<typeof deferred<NotesLists[K]>>[] } = {
    notes: [],
    trashed: [],
    folders: [],
    tags: [],
  };
  const call = <K extends keyof NotesLists>(key: K) => {
    const next = deferred<NotesLists[K]>();
    calls[key].push(next);
    return next.promise;
  };
  const loaders = {
    listNotes: () => call('notes'),
    listTrashedNotes: () => call('trashed'),
    listFolders: () => call('folders'),
    listTags: () => call('tags'),
  };
  /** Settles the n-th call of every loader with lists tagged by `label`. */
  const finish = async (n: number, label: string) => {
    calls.notes[n]?.resolve([note(`${label}-note`)]);
    calls.trashed[n]?.resolve([note(`${label}-trashed`)]);
    calls.folders[n]?.resolve([folder(`${label}-folder`)]);
    calls.tags[n]?.resolve([tag(`${label}-tag`)]);
    await Promise.resolve();
  };
  return { loaders, calls, finish };
}

function folder(id: string): Folder {
  return { id, parentId: null, name: id, sortOrder: 0, createdAt: 1, updatedAt: 1, deletedAt: null };
}

function tag(id: string): Tag {
  return { id, name: id, color: null, createdAt: 1, updatedAt: 1, deletedAt: null };
}

function ids(lists: NotesLists) {
  return [lists.notes, lists.trashed, lists.folders, lists.tags].map((list) => list.map((item) => item.id));
}

describe('notes store', () => {
  it('starts all four queries before any finishes and applies them in one update', async () => {
    const { loaders, calls, finish } = pendingLoaders();
    const store = createNotesStore(loaders);
    const seen: ReturnType<typeof store.getState>[] = [];
    store.subscribe((state) => seen.push(state));

    const refresh = store.getState().refresh();
    expect([calls.notes, calls.trashed, calls.folders, calls.tags].map((c) => c.length)).toEqual([
      1, 1, 1, 1,
    ]);

    calls.folders[0]?.resolve([folder('f')]);
    calls.tags[0]?.resolve([tag('t')]);
    await Promise.resolve();
    expect(seen).toHaveLength(0);

    await finish(0, 'a');
    await refresh;
    expect(seen).toHaveLength(1);
    expect(seen[0]?.loaded).toBe(true);
    expect(ids(seen[0] as NotesLists)).toEqual([['a-note'], ['a-trashed'], ['f'], ['t']]);
  });

  it('keeps the lists of the refresh that finishes last, each update whole', async () => {
    const { loaders, finish } = pendingLoaders();
    const store = createNotesStore(loaders);
    const seen: string[][][] = [];
    store.subscribe((state) => seen.push(ids(state)));

    const first = store.getState().refresh();
    const second = store.getState().refresh();
    await finish(1, 'second');
    await second;
    await finish(0, 'first');
    await first;

    expect(seen).toEqual([
      [['second-note'], ['second-trashed'], ['second-folder'], ['second-tag']],
      [['first-note'], ['first-trashed'], ['first-folder'], ['first-tag']],
    ]);
  });

  it('publishes the excerpts of rows on screen together with the lists, after all five loads', async () => {
    const { loaders, finish } = pendingLoaders();
    const excerpts = deferred<() => void>();
    const events: string[] = [];
    const store = createNotesStore({ ...loaders, reloadExcerpts: () => excerpts.promise });
    store.subscribe(() => events.push('lists'));

    const refresh = store.getState().refresh();
    await finish(0, 'a');
    expect(events).toEqual([]);
    excerpts.resolve(() => events.push('excerpts'));
    await refresh;

    expect(events).toEqual(['excerpts', 'lists']);
  });

  it('rejects with the loader error and keeps what it showed before', async () => {
    const { loaders, calls, finish } = pendingLoaders();
    const store = createNotesStore(loaders);
    const loadedOnce = store.getState().refresh();
    await finish(0, 'old');
    await loadedOnce;

    const failing = store.getState().refresh();
    calls.tags[1]?.reject(new Error('no such table: tags'));
    await finish(1, 'new');

    await expect(failing).rejects.toThrow('no such table: tags');
    expect(store.getState().loaded).toBe(true);
    expect(ids(store.getState())).toEqual([['old-note'], ['old-trashed'], ['old-folder'], ['old-tag']]);
  });
});
