import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { closeDialog, closeFolderPicker, useDialogStore, useFolderPickerStore } from '../shared';
import { refreshNotes, useNotesStore } from './notesStore';
import {
  createFolderWithPrompt,
  deleteFolderWithConfirm,
  moveFolderInto,
  moveFolderWithDialog,
  renameFolderWithPrompt,
} from './index';

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:notes-folder-actions.db'));
});

//  a (a1 (a2)) · b
beforeEach(async () => {
  const db = getDatabase();
  await db.execute('DELETE FROM folders');
  for (const [id, parentId, sortOrder] of [
    ['a', null, 1024],
    ['a1', 'a', 1024],
    ['a2', 'a1', 1024],
    ['b', null, 2048],
  ] as const) {
    await db.execute(
      'INSERT INTO folders (id, parent_id, name, sort_order, created_at, updated_at) VALUES ($1, $2, $1, $3, 1, 1)',
      [id, parentId, sortOrder],
    );
  }
  await refreshNotes();
});

function folder(id: string) {
  const found = useNotesStore.getState().folders.find((f) => f.id === id);
  if (!found) throw new Error(`no folder ${id}`);
  return found;
}

async function shown<T>(read: () => T | null): Promise<T> {
  return vi.waitFor(() => {
    const request = read();
    if (!request) throw new Error('nothing shown yet');
    return request;
  });
}

async function stored() {
  return getDatabase().select('SELECT id, parent_id, name, sort_order, updated_at, deleted_at FROM folders');
}

describe('folder actions', () => {
  it.each<[string, string | null, string]>([
    ['a folder at the top level', null, 'Новая папка'],
    ['a subfolder', 'b', 'Новая подпапка'],
  ])('creates %s under the name given', async (_case, parentId, title) => {
    const done = createFolderWithPrompt(parentId);
    const request = await shown(() => useDialogStore.getState().request);
    closeDialog(true, '  Проекты ');

    const id = await done;
    expect(request).toMatchObject({ title, placeholder: 'Название', confirmLabel: 'Создать' });
    expect(folder(id ?? '')).toMatchObject({ parentId, name: 'Проекты' });
  });

  it.each<[string, () => void]>([
    [
      'cancelled',
      () => {
        closeDialog(false, 'Проекты');
      },
    ],
    [
      'given an empty name',
      () => {
        closeDialog(true, '   ');
      },
    ],
  ])('creates nothing when the prompt is %s', async (_case, respond) => {
    const before = await stored();
    const done = createFolderWithPrompt(null);
    await shown(() => useDialogStore.getState().request);
    respond();

    expect(await done).toBeUndefined();
    expect(await stored()).toEqual(before);
  });

  it.each<[string, string, string | null]>([
    ['an unknown folder', 'nope', 'b'],
    ['into its own parent', 'a1', 'a'],
    ['into itself', 'a', 'a'],
    ['into its own subtree', 'a', 'a2'],
  ])('ignores a drop of %s', async (_case, id, parentId) => {
    const before = await stored();

    await moveFolderInto(id, parentId);

    expect(await stored()).toEqual(before);
  });

  it('moves a folder picked in the dialog, which marks where it is now', async () => {
    const done = moveFolderWithDialog(folder('a1'));
    const request = await shown(() => useFolderPickerStore.getState().request);
    closeFolderPicker({ folderId: null });
    await done;

    expect(request).toMatchObject({ title: 'Переместить «a1»', movingFolderId: 'a1', currentParentId: 'a' });
    expect(folder('a1')).toMatchObject({ parentId: null, sortOrder: 2048 + 1024 });
  });

  it('renames only when the name changed', async () => {
    const before = await stored();
    const same = renameFolderWithPrompt(folder('b'));
    expect(await shown(() => useDialogStore.getState().request)).toMatchObject({ initial: 'b' });
    closeDialog(true, ' b ');
    await same;
    expect(await stored()).toEqual(before);

    const changed = renameFolderWithPrompt(folder('b'));
    await shown(() => useDialogStore.getState().request);
    closeDialog(true, 'Работа');
    await changed;
    expect(folder('b').name).toBe('Работа');
  });

  it('deletes a folder with its subfolders only on yes', async () => {
    const declined = deleteFolderWithConfirm(folder('a'));
    expect(await shown(() => useDialogStore.getState().request)).toMatchObject({
      title: 'Удалить папку «a»?',
      danger: true,
    });
    closeDialog(false);
    expect(await declined).toBe(false);
    expect(useNotesStore.getState().folders).toHaveLength(4);

    const confirmed = deleteFolderWithConfirm(folder('a'));
    await shown(() => useDialogStore.getState().request);
    closeDialog(true);
    expect(await confirmed).toBe(true);
    expect(useNotesStore.getState().folders.map((f) => f.id)).toEqual(['b']);
  });
});
