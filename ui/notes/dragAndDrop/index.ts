export { DragImage } from './DragImage';
export { FOLDER_ROW_ATTRIBUTE, type DragItem, type DropPosition, type FolderTarget } from './dragItems';
export { useFolderDragSource, useFolderDropTarget, useNoteDragSource, useRootDropTarget } from './dragHooks';
export { dropPosition } from './dropPosition';
export { DRAG_ACTIVATION_DISTANCE, NotesDragContext } from './NotesDragContext';
