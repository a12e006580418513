import { createNote, refreshNotes } from '../notes';
import { bumpCalendar } from './calendarStore';
import { addNoteLink, removeNoteLink } from './noteLinkRepository';
import type { LinkTarget } from './records';

/** An empty note with that title in no folder, linked to the target; returns its id. */
export async function createLinkedNote(title: string, target: LinkTarget): Promise<string> {
  const id = await createNote(null, title);
  await addNoteLink(id, target);
  await refreshNotes();
  bumpCalendar();
  return id;
}

export async function linkNote(noteId: string, target: LinkTarget): Promise<void> {
  await addNoteLink(noteId, target);
  bumpCalendar();
}

export async function unlinkNote(linkId: string): Promise<void> {
  await removeNoteLink(linkId);
  bumpCalendar();
}
