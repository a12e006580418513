import { folderSubtree, type Folder } from '../data';
import type { NoteSort } from '../shared';
import { sortNotes } from './noteSorting';
import type { NoteSummary } from './records';
import { passesTagFilter } from './tagFilter';

export interface NotesListing {
  pinned: NoteSummary[];
  others: NoteSummary[];
}

/**
 * The notes the list shows: those in the folder or below it (all notes when `folderId` is null)
 * that carry every selected tag, sorted, pinned ones apart.
 */
export function listNotesShown(
  notes: readonly NoteSummary[],
  folders: readonly Folder[],
  folderId: string | null,
  selectedTagIds: readonly string[],
  sort: NoteSort,
): NotesListing {
  const subtree = folderId === null ? null : folderSubtree(folders, folderId);
  const passing = notes.filter(
    (note) =>
      (subtree === null || (note.folderId !== null && subtree.has(note.folderId))) &&
      passesTagFilter(note.tagIds, selectedTagIds),
  );
  const pinned: NoteSummary[] = [];
  const others: NoteSummary[] = [];
  for (const note of sortNotes(passing, sort)) (note.isPinned ? pinned : others).push(note);
  return { pinned, others };
}
