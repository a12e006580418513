export { DragImage } from './DragImage';
export type { DragItem, DropPosition, FolderTarget } from './dragItems';
export { useFolderDragSource, useFolderDropTarget, useNoteDragSource, useRootDropTarget } from './dragHooks';
export { dropPosition } from './dropPosition';
export { DRAG_ACTIVATION_DISTANCE, NotesDragContext } from './NotesDragContext';
