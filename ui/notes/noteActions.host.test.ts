import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { closeDialog, useDialogStore } from '../shared';
import { refreshNotes, useNotesStore } from './notesStore';
import { createNote, findOrCreateNoteByTitle, trashNote, trashNoteWithConfirm } from './index';

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:notes-note-actions.db'));
});

beforeEach(async () => {
  await getDatabase().execute('DELETE FROM notes');
  await refreshNotes();
});

/** Waits for the confirmation, answers it and returns what it asked. */
async function answer(confirmed: boolean) {
  const request = await vi.waitFor(() => {
    const shown = useDialogStore.getState().request;
    if (!shown) throw new Error('no dialog yet');
    return shown;
  });
  closeDialog(confirmed);
  return request;
}

describe('findOrCreateNoteByTitle', () => {
  it('opens the live note with the title, whatever its case', async () => {
    const id = await createNote(null, 'План');

    expect(await findOrCreateNoteByTitle('план')).toBe(id);
    expect(await getDatabase().select('SELECT id FROM notes')).toEqual([{ id }]);
  });

  it('creates a live note with exactly the title when only a trashed note has it', async () => {
    await trashNote(await createNote(null, 'план'));

    const id = await findOrCreateNoteByTitle('План');

    expect(useNotesStore.getState().notes.map((n) => [n.id, n.title, n.folderId])).toEqual([
      [id, 'План', null],
    ]);
  });
});

describe('trashNoteWithConfirm', () => {
  it.each([
    ['  Отчёт  ', 'Удалить «Отчёт»?'],
    ['   ', 'Удалить заметку?'],
  ])('asks about %j with the title %j and trashes on yes', async (title, question) => {
    const id = await createNote(null, title);

    const done = trashNoteWithConfirm(id, title);
    const request = await answer(true);

    expect(await done).toBe(true);
    expect(request).toMatchObject({ title: question, confirmLabel: 'В корзину', danger: true });
    expect(useNotesStore.getState().trashed.map((n) => n.id)).toEqual([id]);
  });

  it('leaves the note alone when the user declines', async () => {
    const id = await createNote(null, 'Отчёт');

    const done = trashNoteWithConfirm(id, 'Отчёт');
    await answer(false);

    expect(await done).toBe(false);
    expect(await getDatabase().select('SELECT trashed_at FROM notes')).toEqual([{ trashed_at: null }]);
  });
});
