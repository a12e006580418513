import { confirmDialog } from '../shared';
import { refreshNotes } from './notesStore';
import {
  createNote,
  deleteNoteForever,
  emptyTrash,
  findNoteIdByTitle,
  restoreNote,
  trashNote,
  updateNote,
} from './noteRepository';

export async function newNote(folderId: string | null, title = ''): Promise<string> {
  const id = await createNote(folderId, title);
  await refreshNotes();
  return id;
}

/** Where a wiki link leads: the note with that title, or a new one with exactly that title. */
export async function findOrCreateNoteByTitle(title: string): Promise<string> {
  return (await findNoteIdByTitle(title)) ?? newNote(null, title);
}

/** `folderId` null takes the note out of every folder. */
export async function moveNoteToFolder(noteId: string, folderId: string | null): Promise<void> {
  await updateNote(noteId, { folderId });
  await refreshNotes();
}

export async function setNotePinned(noteId: string, isPinned: boolean): Promise<void> {
  await updateNote(noteId, { isPinned });
  await refreshNotes();
}

/** Resolves whether the user agreed. */
export async function trashNoteWithConfirm(noteId: string, title: string): Promise<boolean> {
  const shown = title.trim();
  const confirmed = await confirmDialog({
    title: shown === '' ? 'Удалить заметку?' : `Удалить «${shown}»?`,
    message: 'Заметка попадёт в корзину — её можно будет восстановить.',
    confirmLabel: 'В корзину',
    danger: true,
  });
  if (confirmed) {
    await trashNote(noteId);
    await refreshNotes();
  }
  return confirmed;
}

export async function restoreFromTrash(noteId: string): Promise<void> {
  await restoreNote(noteId);
  await refreshNotes();
}

/** Resolves whether the user agreed. */
export async function deleteNoteForeverWithConfirm(noteId: string): Promise<boolean> {
  const confirmed = await confirmDialog({
    title: 'Удалить заметку навсегда?',
    message: 'Восстановить её будет невозможно.',
    confirmLabel: 'Удалить',
    danger: true,
  });
  if (confirmed) {
    await deleteNoteForever(noteId);
    await refreshNotes();
  }
  return confirmed;
}

export async function emptyTrashWithConfirm(): Promise<void> {
  const confirmed = await confirmDialog({
    title: 'Очистить корзину?',
    message: 'Все заметки в корзине будут удалены навсегда.',
    confirmLabel: 'Очистить',
    danger: true,
  });
  if (!confirmed) return;
  await emptyTrash();
  await refreshNotes();
}
