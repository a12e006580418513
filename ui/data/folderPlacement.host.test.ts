import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { seedFolders as seed, type FolderSeed } from '../testing/folderSeeds';
import {
  getDatabase,
  initDatabase,
  mapRows,
  openDatabase,
  orderBeside,
  type Folder,
  type FolderPosition,
  type FolderRow,
} from './index';

const NOW = Date.UTC(2025, 2, 5, 9, 0);

//  a "Альфа" 1024 · b "Бета" 2048 (x "Икс" 1024) · m "Мой" 3072 (m1 "Внутри" 1024 (m2 "Глубже" 1024))
const TREE: FolderSeed[] = [
  ['a', null, 'Альфа', 1024],
  ['b', null, 'Бета', 2048],
  ['m', null, 'Мой', 3072],
  ['m1', 'm', 'Внутри', 1024],
  ['m2', 'm1', 'Глубже', 1024],
  ['x', 'b', 'Икс', 1024],
];

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:records-folders.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  await getDatabase().execute('DELETE FROM folders');
});

afterEach(() => {
  vi.useRealTimers();
});

async function storedFolders(): Promise<Folder[]> {
  return mapRows(await getDatabase().select<FolderRow>('SELECT * FROM folders ORDER BY id'));
}

async function place(id: string, targetId: string, position: FolderPosition) {
  await orderBeside(await storedFolders(), id, targetId, position);
}

/** The stored folders with the given ones moved and stamped with the test clock. */
function withChanges(before: readonly Folder[], changes: Record<string, [string | null, number]>) {
  return before.map((folder) => {
    const change = changes[folder.id];
    return change ? { ...folder, parentId: change[0], sortOrder: change[1], updatedAt: NOW } : folder;
  });
}

describe('orderBeside', () => {
  it.each<[string, string, FolderPosition, string, string | null, number]>([
    ['before a first sibling at 1024', 'm', 'before', 'a', null, 0],
    ['between siblings at 1024 and 2048', 'm', 'after', 'a', null, 1536],
    ['after the last sibling', 'm', 'after', 'b', null, 3072],
    ['between siblings once the folder itself is left out', 'a', 'after', 'b', null, 2560],
    ['beside a folder of another parent', 'm', 'before', 'x', 'b', 0],
    ['out to the top level', 'm1', 'after', 'm', null, 4096],
  ])('places a folder %s', async (_case, id, position, targetId, parentId, sortOrder) => {
    await seed(TREE);
    const before = await storedFolders();

    await place(id, targetId, position);

    expect(await storedFolders()).toEqual(withChanges(before, { [id]: [parentId, sortOrder] }));
  });

  it.each<[string, FolderSeed[], string, FolderPosition, string, Record<string, [string | null, number]>]>([
    [
      'equal positions, ordered by name',
      [
        ['p10', 'b', 'Папка 10', 1024],
        ['p2', 'b', 'папка 2', 1024],
      ],
      'a',
      'after',
      'p2',
      { x: ['b', 1024], p2: ['b', 2048], a: ['b', 3072], p10: ['b', 4096] },
    ],
    [
      'positions less than 1e-6 apart',
      [
        ['c1', 'a', 'Один', 5],
        ['c2', 'a', 'Два', 5.0000005],
        ['c3', 'a', 'Три', 9],
      ],
      'm',
      'before',
      'c2',
      { c1: ['a', 1024], m: ['a', 2048], c2: ['a', 3072], c3: ['a', 4096] },
    ],
  ])(
    'renumbers the siblings from 1024 when they stand at %s',
    async (_case, extra, id, position, targetId, changes) => {
      await seed([...TREE, ...extra]);
      const before = await storedFolders();

      await place(id, targetId, position);

      expect(await storedFolders()).toEqual(withChanges(before, changes));
    },
  );

  it('takes the midpoint when the neighbours are exactly 1e-6 apart', async () => {
    await seed([...TREE, ['c1', 'a', 'Один', 0], ['c2', 'a', 'Два', 1e-6]]);
    const before = await storedFolders();

    await place('m', 'c1', 'after');

    expect(await storedFolders()).toEqual(withChanges(before, { m: ['a', 5e-7] }));
  });

  it.each<[string, string, string]>([
    ['the target is missing', 'm', 'gone'],
    ['the target is the folder itself', 'm', 'm'],
    ['the target is deleted', 'm', 'dead'],
  ])('writes nothing when %s', async (_case, id, targetId) => {
    await seed(TREE);
    await getDatabase().execute(
      "INSERT INTO folders (id, name, sort_order, created_at, updated_at, deleted_at) VALUES ('dead', 'Удалена', 1, 1, 1, 1)",
    );
    const before = await storedFolders();

    await place(id, targetId, 'before');

    expect(await storedFolders()).toEqual(before);
  });

  it.each([
    ['one of its own subfolders', 'm1'],
    ['a folder deeper in its own subtree', 'm2'],
  ])('refuses to move a folder beside %s and writes nothing', async (_case, targetId) => {
    await seed(TREE);
    const before = await storedFolders();

    await expect(place('m', targetId, 'before')).rejects.toThrow(
      new Error('Нельзя переместить папку внутрь самой себя'),
    );
    expect(await storedFolders()).toEqual(before);
  });
});
