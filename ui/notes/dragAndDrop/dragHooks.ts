import { useDraggable, useDroppable } from '@dnd-kit/core';
import type { Folder } from '../../data';
import type { NoteSummary } from '../records';
import type { DragItem, FolderTarget } from './dragItems';
import { useDragState } from './dragState';

const ROOT_TARGET: FolderTarget = { type: 'folder', folderId: null };

/** A note row as a drag source; `handlers` go on the row element. */
export function useNoteDragSource(note: Pick<NoteSummary, 'id' | 'folderId' | 'title'>) {
  const data: DragItem = { type: 'note', noteId: note.id, folderId: note.folderId, title: note.title };
  const { setNodeRef, listeners, isDragging } = useDraggable({ id: `note:${note.id}`, data });
  return { attach: setNodeRef, handlers: listeners, isDragging };
}

/** A folder's name button as a drag source. */
export function useFolderDragSource(folder: Pick<Folder, 'id' | 'name'>) {
  const data: DragItem = { type: 'folderDrag', folderId: folder.id, name: folder.name };
  const { setNodeRef, listeners, isDragging } = useDraggable({ id: `folder-drag:${folder.id}`, data });
  return { attach: setNodeRef, handlers: listeners, isDragging };
}

/** A folder row as a drop target, with the position the drag currently reports for it. */
export function useFolderDropTarget(folderId: string) {
  const data: FolderTarget = { type: 'folder', folderId };
  const { setNodeRef } = useDroppable({ id: `folder:${folderId}`, data });
  const position = useDragState((state) =>
    state.indicator?.folderId === folderId ? state.indicator.position : null,
  );
  return { attach: setNodeRef, position };
}

/** A target that takes notes and folders out to the top level; `key` tells such targets apart. */
export function useRootDropTarget(key: string) {
  const { setNodeRef, isOver, active } = useDroppable({ id: `root:${key}`, data: ROOT_TARGET });
  return { attach: setNodeRef, isDragOver: isOver && active !== null };
}
