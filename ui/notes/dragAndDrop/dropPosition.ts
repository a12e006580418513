import type { Folder } from '../../data';
import { canMoveFolder } from '../folderRepository';
import type { DragItem, DropPosition, FolderTarget } from './dragItems';

export interface DropPositionInput {
  dragged: DragItem | null;
  target: FolderTarget | null;
  /** The pointer's vertical position in viewport coordinates. */
  pointerY: number;
  /** The target row's rectangle in the same coordinates. */
  targetRect: { top: number; height: number };
  folders: readonly Folder[];
}

const BEFORE_BELOW = 0.35;
const AFTER_ABOVE = 0.65;

/**
 * Where a drop on a folder row would put the dragged item: the top 35 % of the row is "before",
 * the bottom 35 % "after", the middle "inside". Null when the drop would do nothing or would put
 * a folder inside its own subtree.
 */
export function dropPosition({
  dragged,
  target,
  pointerY,
  targetRect,
  folders,
}: DropPositionInput): DropPosition | null {
  if (!dragged || !target || target.folderId === null) return null;
  if (dragged.type === 'note') return 'inside';
  if (dragged.folderId === target.folderId) return null;

  const ratio = targetRect.height > 0 ? (pointerY - targetRect.top) / targetRect.height : 0.5;
  const position: DropPosition = ratio < BEFORE_BELOW ? 'before' : ratio > AFTER_ABOVE ? 'after' : 'inside';

  const targetFolderId = target.folderId;
  const parentId =
    position === 'inside'
      ? targetFolderId
      : (folders.find((folder) => folder.id === targetFolderId)?.parentId ?? null);
  return canMoveFolder(folders, dragged.folderId, parentId) ? position : null;
}
