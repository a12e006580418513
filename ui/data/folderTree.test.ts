import { describe, expect, it } from 'vitest';
import { folderSubtree } from './folderTree';
import type { Folder } from './records';

function folder(id: string, parentId: string | null): Folder {
  return { id, parentId, name: id, sortOrder: 0, createdAt: 1, updatedAt: 1, deletedAt: null };
}

describe('folderSubtree', () => {
  // Deepest first, so one pass over the list cannot find the whole subtree.
  const folders = [
    folder('c3', 'c2'),
    folder('c2', 'c1'),
    folder('c1', 'top'),
    folder('top', null),
    folder('side', null),
    folder('s1', 'side'),
  ];

  it.each([
    ['top', ['top', 'c1', 'c2', 'c3']],
    ['c2', ['c2', 'c3']],
    ['c3', ['c3']],
    ['unknown', ['unknown']],
  ])('of %s', (id, expected) => {
    expect([...folderSubtree(folders, id)].sort()).toEqual(expected.sort());
  });
});
