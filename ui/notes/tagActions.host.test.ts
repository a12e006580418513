import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { closeDialog, useDialogStore } from '../shared';
import { refreshNotes, useNotesStore } from './notesStore';
import { useBoardsStore } from '../boards';
import { createNote, setNoteTags } from './noteRepository';
import { deleteTagWithConfirm, renameTagWithPrompt } from './tagActions';
import { ensureTag } from './tagRepository';

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:notes-tag-actions.db'));
});

beforeEach(async () => {
  for (const table of ['notes', 'tags', 'note_tags']) await getDatabase().execute(`DELETE FROM ${table}`);
  await refreshNotes();
});

/** Waits for the dialog, answers it and returns what it asked. */
async function answer(confirmed: boolean, text = '') {
  const request = await vi.waitFor(() => {
    const shown = useDialogStore.getState().request;
    if (!shown) throw new Error('no dialog yet');
    return shown;
  });
  closeDialog(confirmed, text);
  return request;
}

const storedTags = () => getDatabase().select('SELECT name, updated_at, deleted_at FROM tags');

describe('renameTagWithPrompt', () => {
  it('offers the current name and shows the new one everywhere once saved', async () => {
    await ensureTag('Работа');
    await refreshNotes();
    const [tag] = useNotesStore.getState().tags;
    if (!tag) throw new Error('no tag');

    const done = renameTagWithPrompt(tag);
    expect(await answer(true, '  Служба ')).toMatchObject({ title: 'Переименовать тег', initial: 'Работа' });
    await done;

    expect(useNotesStore.getState().tags.map((t) => t.name)).toEqual(['Служба']);
  });

  it.each([
    { what: 'cancelled', confirmed: false, text: 'Служба' },
    { what: 'left unchanged', confirmed: true, text: 'Работа' },
  ])('writes nothing when $what', async ({ confirmed, text }) => {
    await ensureTag('Работа');
    // An old stamp, so that a write within the same millisecond still shows.
    await getDatabase().execute('UPDATE tags SET updated_at = 1');
    await refreshNotes();
    const before = await storedTags();
    const [tag] = useNotesStore.getState().tags;
    if (!tag) throw new Error('no tag');

    const done = renameTagWithPrompt(tag);
    await answer(confirmed, text);
    await done;

    expect(await storedTags()).toEqual(before);
  });
});

describe('deleteTagWithConfirm', () => {
  it('asks first, then takes the tag off its notes and reloads notes and boards', async () => {
    const noteId = await createNote(null, 'Отчёт');
    const work = await ensureTag('Работа');
    const home = await ensureTag('Дом');
    await setNoteTags(noteId, [work, home]);
    await refreshNotes();
    const tag = useNotesStore.getState().tags.find((t) => t.id === work);
    if (!tag) throw new Error('no tag');
    const boardsVersion = useBoardsStore.getState().version;

    const done = deleteTagWithConfirm(tag);
    expect(await answer(true)).toMatchObject({
      title: 'Удалить тег «Работа»?',
      message: 'Тег будет снят со всех заметок, паролей, досок и карточек. Сами записи останутся.',
      confirmLabel: 'Удалить',
      danger: true,
    });
    expect(await done).toBe(true);

    const { notes, tags } = useNotesStore.getState();
    expect(tags.map((t) => t.id)).toEqual([home]);
    expect(notes.map((n) => n.tagIds)).toEqual([[home]]);
    expect(useBoardsStore.getState().version).toBe(boardsVersion + 1);
  });

  it('keeps the tag when the user declines', async () => {
    await ensureTag('Работа');
    await refreshNotes();
    const [tag] = useNotesStore.getState().tags;
    if (!tag) throw new Error('no tag');

    const done = deleteTagWithConfirm(tag);
    await answer(false);

    expect(await done).toBe(false);
    expect(await storedTags()).toEqual([expect.objectContaining({ name: 'Работа', deleted_at: null })]);
  });
});
