import { describe, expect, it } from 'vitest';
import type { Folder } from '../../data';
import type { DragItem, DropPosition, FolderTarget } from './dragItems';
import { dropPosition } from './dropPosition';

function folder(id: string, parentId: string | null = null): Folder {
  return { id, parentId, name: id, sortOrder: 1024, createdAt: 1, updatedAt: 1, deletedAt: null };
}

// work ─ projects ─ deep; home at the top level too.
const FOLDERS = [folder('work'), folder('projects', 'work'), folder('deep', 'projects'), folder('home')];
const ROW = { top: 100, height: 40 };

const dragFolder = (id: string): DragItem => ({ type: 'folderDrag', folderId: id, name: id });
const note: DragItem = { type: 'note', noteId: 'n', folderId: 'home', title: 'Заметка' };
const onRow = (id: string): FolderTarget => ({ type: 'folder', folderId: id });

describe('dropPosition', () => {
  it.each<[string, DragItem | null, FolderTarget | null, number, DropPosition | null]>([
    ['nothing dragged', null, onRow('home'), 110, null],
    ['no target', dragFolder('home'), null, 110, null],
    ['the top level is not a row', dragFolder('home'), { type: 'folder', folderId: null }, 110, null],
    ['a note goes inside wherever it is', note, onRow('work'), 101, 'inside'],
    ['a folder over its own row', dragFolder('work'), onRow('work'), 120, null],
    ['top 35 % is before', dragFolder('home'), onRow('projects'), 113.9, 'before'],
    ['exactly 35 % is inside', dragFolder('home'), onRow('projects'), 114, 'inside'],
    ['exactly 65 % is inside', dragFolder('home'), onRow('projects'), 126, 'inside'],
    ['bottom 35 % is after', dragFolder('home'), onRow('projects'), 126.1, 'after'],
    ['a pointer above the row still counts as before', dragFolder('home'), onRow('projects'), 90, 'before'],
    ['inside its own child', dragFolder('work'), onRow('projects'), 120, null],
    ['beside its own grandchild', dragFolder('work'), onRow('deep'), 101, null],
    // Beside its child means under itself; beside its sibling at the top level is fine.
    ['beside its own child', dragFolder('work'), onRow('projects'), 139, null],
    ['beside a top-level sibling', dragFolder('work'), onRow('home'), 139, 'after'],
    ['a child before its own parent', dragFolder('projects'), onRow('work'), 101, 'before'],
    ['a child into a stranger', dragFolder('deep'), onRow('home'), 120, 'inside'],
  ])('%s', (_case, dragged, target, pointerY, expected) => {
    expect(dropPosition({ dragged, target, pointerY, targetRect: ROW, folders: FOLDERS })).toBe(expected);
  });
});
