import { moveFolderInto, placeFolderBeside } from '../folderActions';
import { moveNoteToFolder } from '../noteActions';
import type { DragItem, DropPosition, FolderTarget } from './dragItems';

/**
 * Carries out a drop. A top-level target always means "inside" (out of every folder); on a folder
 * row the position is the one computed for the pointer, and none means the drop does nothing.
 */
export async function performDrop(
  item: DragItem | null,
  target: FolderTarget | null,
  position: DropPosition | null,
): Promise<void> {
  if (!item || !target) return;
  const placement = target.folderId === null ? 'inside' : position;
  if (!placement) return;

  if (item.type === 'note') {
    if (item.folderId !== target.folderId) await moveNoteToFolder(item.noteId, target.folderId);
    return;
  }
  if (placement === 'inside') await moveFolderInto(item.folderId, target.folderId);
  else if (target.folderId !== null) await placeFolderBeside(item.folderId, target.folderId, placement);
}
