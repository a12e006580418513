import {
  compareFolders,
  folderSubtree,
  getDatabase,
  mapRows,
  newId,
  nowMs,
  orderBeside,
  ORDER_STEP,
  placeholders,
  type Folder,
  type FolderPosition,
  type FolderRow,
} from '../data';

export const FOLDER_INSIDE_ITSELF = 'Нельзя переместить папку внутрь самой себя';

/** Live folders in tree order: by position, equal positions by name (which SQL cannot collate). */
export async function listFolders(): Promise<Folder[]> {
  const rows = await getDatabase().select<FolderRow>(
    'SELECT id, parent_id, name, sort_order, created_at, updated_at, deleted_at FROM folders WHERE deleted_at IS NULL',
  );
  return mapRows(rows).sort(compareFolders);
}

/**
 * A new folder's position is its creation time, far above the small multiples of 1024 that a
 * renumbering leaves, so it always lands last among its siblings.
 */
export async function createFolder(name: string, parentId: string | null): Promise<string> {
  const id = newId();
  const now = nowMs();
  await getDatabase().execute(
    'INSERT INTO folders (id, parent_id, name, sort_order, created_at, updated_at) VALUES ($1, $2, $3, $4, $4, $4)',
    [id, parentId, name, now],
  );
  return id;
}

export async function renameFolder(id: string, name: string): Promise<void> {
  await getDatabase().execute(
    'UPDATE folders SET name = $1, updated_at = $2 WHERE id = $3 AND deleted_at IS NULL',
    [name, nowMs(), id],
  );
}

export function canMoveFolder(folders: readonly Folder[], id: string, parentId: string | null): boolean {
  return parentId === null || !folderSubtree(folders, id).has(parentId);
}

/** Puts a folder last under a new parent (null: the top level). */
export async function moveFolder(id: string, parentId: string | null): Promise<void> {
  const folders = await listFolders();
  if (!canMoveFolder(folders, id, parentId)) throw new Error(FOLDER_INSIDE_ITSELF);
  const last = folders
    .filter((folder) => folder.parentId === parentId && folder.id !== id)
    .reduce((max, folder) => Math.max(max, folder.sortOrder), 0);
  await getDatabase().execute(
    'UPDATE folders SET parent_id = $1, sort_order = $2, updated_at = $3 WHERE id = $4 AND deleted_at IS NULL',
    [parentId, last + ORDER_STEP, nowMs(), id],
  );
}

/** The drag-and-drop reorder: the folder takes the target's parent and stands just beside it. */
export async function placeFolder(id: string, targetId: string, position: FolderPosition): Promise<void> {
  await orderBeside(await listFolders(), id, targetId, position);
}

/**
 * Deletes the folder with everything below it. Their notes go to the trash keeping their
 * `folder_id`, so the trash still knows where they were; restoring sends them to the top level.
 */
export async function deleteFolder(id: string): Promise<void> {
  const folders = await listFolders();
  if (!folders.some((folder) => folder.id === id)) return;
  const subtree = [...folderSubtree(folders, id)];
  const now = nowMs();
  const db = getDatabase();
  await db.execute(
    `UPDATE notes SET trashed_at = $1, updated_at = $1
     WHERE folder_id IN (${placeholders(subtree.length, 2)}) AND trashed_at IS NULL AND deleted_at IS NULL`,
    [now, ...subtree],
  );
  await db.execute(
    `UPDATE folders SET deleted_at = $1, updated_at = $1 WHERE id IN (${placeholders(subtree.length, 2)})`,
    [now, ...subtree],
  );
}
