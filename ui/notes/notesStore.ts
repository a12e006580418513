import { create } from 'zustand';
import type { Folder } from '../data';
import { listFolders } from './folderRepository';
import { NoteExcerpts, useExcerptOf } from './noteExcerpts';
import { listNoteExcerpts, listNotes, listTrashedNotes } from './noteRepository';
import type { NoteSummary, Tag } from './records';
import { listTags } from './tagRepository';

export interface NotesLists {
  notes: NoteSummary[];
  /** Most recently trashed first. */
  trashed: NoteSummary[];
  folders: Folder[];
  tags: Tag[];
}

export interface NotesStore extends NotesLists {
  loaded: boolean;
  refresh: () => Promise<void>;
}

export interface NotesLoaders {
  listNotes: () => Promise<NoteSummary[]>;
  listTrashedNotes: () => Promise<NoteSummary[]>;
  listFolders: () => Promise<Folder[]>;
  listTags: () => Promise<Tag[]>;
  /** Loads the excerpts of the rows on screen; the function it resolves with publishes them. */
  reloadExcerpts?: () => Promise<() => void>;
}

/** The user-timing entry of one notes store reload, from its queries to the store update. */
export const NOTES_RELOAD_MEASURE = 'notes-reload';

export function createNotesStore(loaders: NotesLoaders) {
  return create<NotesStore>()((set) => ({
    loaded: false,
    notes: [],
    trashed: [],
    folders: [],
    tags: [],
    refresh: async () => {
      const start = performance.now();
      const [notes, trashed, folders, tags, publishExcerpts] = await Promise.all([
        loaders.listNotes(),
        loaders.listTrashedNotes(),
        loaders.listFolders(),
        loaders.listTags(),
        loaders.reloadExcerpts?.(),
      ]);
      // One update for all four, so no subscriber ever sees folders of one load beside notes of another;
      // the excerpts of rows on screen go in the same render.
      publishExcerpts?.();
      set({ notes, trashed, folders, tags, loaded: true });
      // Reload cost shows in the inspector's timeline, and is what the notes benchmark reads.
      performance.clearMeasures(NOTES_RELOAD_MEASURE);
      const { duration } = performance.measure(NOTES_RELOAD_MEASURE, { start, end: performance.now() });
      // The window benchmark reads this line from the host's console echo (NOCTAVO_CONSOLE=1).
      // eslint-disable-next-line no-console -- one short line per reload, for that measurement
      console.debug(`${NOTES_RELOAD_MEASURE} ${duration.toFixed(1)} ms`);
    },
  }));
}

/** Excerpts of the notes on screen, shared by every list that shows them. */
export const noteExcerpts = new NoteExcerpts(listNoteExcerpts);

export const useNotesStore = createNotesStore({
  listNotes,
  listTrashedNotes,
  listFolders,
  listTags,
  reloadExcerpts: () => noteExcerpts.reloadWatched(),
});

/** The stored excerpt a row of this note shows; undefined until it first arrives. */
export function useNoteExcerpt(id: string, updatedAt: number): string | undefined {
  return useExcerptOf(noteExcerpts, id, updatedAt);
}

export function refreshNotes(): Promise<void> {
  return useNotesStore.getState().refresh();
}
