import { refreshNotes } from '../shell/stores';
import { createNote } from './noteRepository';

export async function newNote(folderId: string | null, title = ''): Promise<string> {
  const id = await createNote(folderId, title);
  await refreshNotes();
  return id;
}
