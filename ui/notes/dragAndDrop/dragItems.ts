/** What a drag carries: a note row of the notes list, or a folder of the sidebar tree. */
export type DragItem =
  | { type: 'note'; noteId: string; folderId: string | null; title: string }
  | { type: 'folderDrag'; folderId: string; name: string };

/** Where a drag may land: a folder row, or (folder id null) the top level. */
export interface FolderTarget {
  type: 'folder';
  folderId: string | null;
}

export type DropPosition = 'before' | 'inside' | 'after';

/** The row of the tree that a position is drawn on. */
export interface DropIndicator {
  folderId: string;
  position: DropPosition;
}

/** The drag library passes data through untyped; these recover our shapes or nothing. */
export function asDragItem(data: unknown): DragItem | null {
  if (typeof data !== 'object' || data === null) return null;
  const type = (data as { type?: unknown }).type;
  return type === 'note' || type === 'folderDrag' ? (data as DragItem) : null;
}

export function asFolderTarget(data: unknown): FolderTarget | null {
  if (typeof data !== 'object' || data === null) return null;
  return (data as { type?: unknown }).type === 'folder' ? (data as FolderTarget) : null;
}

/** Marks a folder row's element (`data-folder-row-id`) so its rectangle can be found by folder id. */
export const FOLDER_ROW_ATTRIBUTE = 'data-folder-row-id';
