import type { Folder } from '../data';
import type { NoteSummary, Tag } from './records';

/*
 * The four lists the notes store shows. They load empty until the notes repository reads its
 * tables; the store depends on these names alone, so that repository takes their place unseen.
 */

export function listNotes(): Promise<NoteSummary[]> {
  return Promise.resolve([]);
}

export function listTrashedNotes(): Promise<NoteSummary[]> {
  return Promise.resolve([]);
}

export function listFolders(): Promise<Folder[]> {
  return Promise.resolve([]);
}

export function listTags(): Promise<Tag[]> {
  return Promise.resolve([]);
}
