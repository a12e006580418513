/** What the picker needs of a folder; the live folder records fit it as they are. */
export interface PickerFolder {
  id: string;
  parentId: string | null;
  name: string;
}

export interface FolderPickerRow {
  folder: PickerFolder;
  depth: number;
  /** The folder that holds the moving one now ("сейчас здесь"). */
  current: boolean;
  disabled: boolean;
}

/**
 * Depth-first rows from the top level. `folders` must already be in display order: siblings keep it.
 * Walking down from the top level reaches each folder once, so a damaged parent chain cannot loop, and
 * a folder whose parent is gone is simply not offered.
 */
export function folderPickerRows(
  folders: readonly PickerFolder[],
  movingFolderId: string | null | undefined,
  currentParentId: string | null,
): FolderPickerRow[] {
  const childrenOf = new Map<string | null, PickerFolder[]>();
  for (const folder of folders) {
    const siblings = childrenOf.get(folder.parentId);
    if (siblings) siblings.push(folder);
    else childrenOf.set(folder.parentId, [folder]);
  }

  const rows: FolderPickerRow[] = [];
  const visit = (parentId: string | null, depth: number, insideMoving: boolean) => {
    for (const folder of childrenOf.get(parentId) ?? []) {
      const moving = insideMoving || folder.id === movingFolderId;
      const current = folder.id === currentParentId;
      rows.push({ folder, depth, current, disabled: moving || current });
      visit(folder.id, depth + 1, moving);
    }
  };
  visit(null, 0, false);
  return rows;
}
