import { nowMs } from './clock';
import { getDatabase } from './database';
import { compareFolders, folderSubtree } from './folderTree';
import { ORDER_EPSILON, ORDER_STEP } from './ordering';
import type { Folder } from './records';

export type FolderPosition = 'before' | 'after';

const SET_FOLDER_PLACE = 'UPDATE folders SET parent_id = $1, sort_order = $2, updated_at = $3 WHERE id = $4';

/**
 * Puts folder `folderId` just before or after folder `targetId`, under the target's parent.
 * `folders` are the live folders; a missing target, or the folder itself as target, changes nothing.
 */
export async function orderBeside(
  folders: readonly Folder[],
  folderId: string,
  targetId: string,
  position: FolderPosition,
): Promise<void> {
  const live = folders.filter((folder) => folder.deletedAt === null);
  const target = live.find((folder) => folder.id === targetId);
  if (!target || targetId === folderId) return;

  const parentId = target.parentId;
  if (parentId !== null && folderSubtree(live, folderId).has(parentId)) {
    throw new Error('Нельзя переместить папку внутрь самой себя');
  }

  const siblings = live
    .filter((folder) => folder.parentId === parentId && folder.id !== folderId)
    .sort(compareFolders);
  const index = siblings.indexOf(target) + (position === 'after' ? 1 : 0);
  const prev = siblings[index - 1];
  const next = siblings[index];
  const db = getDatabase();

  if (prev && next && next.sortOrder - prev.sortOrder < ORDER_EPSILON) {
    const now = nowMs();
    const renumbered = [
      ...siblings.slice(0, index).map((f) => f.id),
      folderId,
      ...siblings.slice(index).map((f) => f.id),
    ];
    for (const [i, id] of renumbered.entries()) {
      await db.execute(SET_FOLDER_PLACE, [parentId, (i + 1) * ORDER_STEP, now, id]);
    }
    return;
  }

  let sortOrder = ORDER_STEP;
  if (prev && next) sortOrder = (prev.sortOrder + next.sortOrder) / 2;
  else if (prev) sortOrder = prev.sortOrder + ORDER_STEP;
  else if (next) sortOrder = next.sortOrder - ORDER_STEP;
  await db.execute(SET_FOLDER_PLACE, [parentId, sortOrder, nowMs(), folderId]);
}
