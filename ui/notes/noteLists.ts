import type { Folder } from '../data';
import type { NoteSummary } from './records';

/*
 * Three of the four lists the notes store shows; tags come from the tag repository. They load empty
 * until the notes repository reads its tables; the store depends on these names alone, so that
 * repository takes their place unseen.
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
