import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { seedFolders as seed, type FolderSeed } from '../testing/folderSeeds';
import { getDatabase, initDatabase, openDatabase } from '../data';
import {
  createFolder,
  deleteFolder,
  FOLDER_INSIDE_ITSELF,
  listFolders,
  moveFolder,
  placeFolder,
  restoreNote,
} from './index';

const NOW = Date.UTC(2025, 2, 5, 9, 0);

//  a 1024 (a1 1024 (a2 1024)) · b 2048 (b1 1024, b2 2048)
const TREE: FolderSeed[] = [
  ['a', null, 'Архив', 1024],
  ['a1', 'a', 'Старое', 1024],
  ['a2', 'a1', 'Совсем старое', 1024],
  ['b', null, 'Работа', 2048],
  ['b1', 'b', 'Отчёты', 1024],
  ['b2', 'b', 'Планы', 2048],
];

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:notes-folders.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  const db = getDatabase();
  await db.execute('DELETE FROM folders');
  await db.execute('DELETE FROM notes');
});

afterEach(() => {
  vi.useRealTimers();
});

/** Live folders as [id, parent, position], in tree order. */
async function placements() {
  return (await listFolders()).map((f) => [f.id, f.parentId, f.sortOrder]);
}

describe('folder placement', () => {
  it('lands a folder created after a renumbering last among its siblings', async () => {
    await seed([...TREE, ['c1', 'b', 'Близко', 2048.0000001]]);

    await placeFolder('a', 'b2', 'after');
    vi.setSystemTime(NOW + 1);
    const id = await createFolder('Новая', 'b');

    const children = (await listFolders()).filter((f) => f.parentId === 'b');
    expect(children.map((f) => [f.id, f.sortOrder, f.updatedAt])).toEqual([
      ['b1', 1024, NOW],
      ['b2', 2048, NOW],
      ['a', 3072, NOW],
      ['c1', 4096, NOW],
      [id, NOW + 1, NOW + 1],
    ]);
  });

  it('moves a folder placed beside one of another parent into that parent', async () => {
    await seed(TREE);

    await placeFolder('a2', 'b1', 'after');

    expect(await placements()).toContainEqual(['a2', 'b', 1536]);
  });

  it.each<[string, string, string | null, number]>([
    ['to the top level, after the last live folder', 'b1', null, 2048 + 1024],
    ['into an empty folder', 'b1', 'a2', 1024],
    ['after its new siblings, itself left out', 'b2', 'b', 1024 + 1024],
  ])('moves a folder %s', async (_case, id, parentId, sortOrder) => {
    await seed([...TREE, ['gone', null, 'Удалена', 9999]]);
    await getDatabase().execute("UPDATE folders SET deleted_at = 1 WHERE id = 'gone'");

    await moveFolder(id, parentId);

    expect(await placements()).toContainEqual([id, parentId, sortOrder]);
  });

  it.each([
    ['itself', 'a'],
    ['its child', 'a1'],
    ['its grandchild', 'a2'],
  ])('refuses to move a folder into %s and writes nothing', async (_case, parentId) => {
    await seed(TREE);
    const before = await listFolders();

    await expect(moveFolder('a', parentId)).rejects.toThrow(new Error(FOLDER_INSIDE_ITSELF));
    expect(await listFolders()).toEqual(before);
  });
});

describe('deleteFolder', () => {
  async function seedNote(id: string, folderId: string | null, trashedAt: number | null = null) {
    await getDatabase().execute(
      'INSERT INTO notes (id, folder_id, title, trashed_at, created_at, updated_at) VALUES ($1, $2, $1, $3, 1, 1)',
      [id, folderId, trashedAt],
    );
  }

  async function storedNotes() {
    return getDatabase().select<{ id: string; folder_id: string | null; trashed_at: number | null }>(
      'SELECT id, folder_id, trashed_at, updated_at FROM notes ORDER BY id',
    );
  }

  it('trashes the notes of the whole subtree and deletes its folders with one time', async () => {
    await seed(TREE);
    await seedNote('in-a', 'a');
    await seedNote('in-a2', 'a2');
    await seedNote('old-in-a1', 'a1', 5);
    await seedNote('in-b', 'b');

    await deleteFolder('a');

    expect(await storedNotes()).toEqual([
      { id: 'in-a', folder_id: 'a', trashed_at: NOW, updated_at: NOW },
      { id: 'in-a2', folder_id: 'a2', trashed_at: NOW, updated_at: NOW },
      { id: 'in-b', folder_id: 'b', trashed_at: null, updated_at: 1 },
      { id: 'old-in-a1', folder_id: 'a1', trashed_at: 5, updated_at: 1 },
    ]);
    expect(
      await getDatabase().select(
        'SELECT id, deleted_at, updated_at FROM folders WHERE deleted_at IS NOT NULL ORDER BY id',
      ),
    ).toEqual(['a', 'a1', 'a2'].map((id) => ({ id, deleted_at: NOW, updated_at: NOW })));
  });

  it('lets a restored note come back at the top level, one from a live folder in its folder', async () => {
    await seed(TREE);
    await seedNote('in-a2', 'a2');
    await seedNote('in-b1', 'b1', 5);
    await deleteFolder('a');

    await restoreNote('in-a2');
    await restoreNote('in-b1');

    expect((await storedNotes()).map((n) => [n.id, n.folder_id, n.trashed_at])).toEqual([
      ['in-a2', null, null],
      ['in-b1', 'b1', null],
    ]);
  });

  it('changes nothing for a folder that is already deleted', async () => {
    await seed(TREE);
    await getDatabase().execute("UPDATE folders SET deleted_at = 1 WHERE id = 'a1'");
    await seedNote('in-a2', 'a2');

    await deleteFolder('a1');

    expect((await storedNotes())[0]?.trashed_at).toBeNull();
    expect((await listFolders()).map((f) => f.id)).toContain('a2');
  });
});
