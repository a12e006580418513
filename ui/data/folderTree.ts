import { compareNames } from './names';
import type { Folder } from './records';

/** Display order among siblings: by position, equal positions by name. */
export function compareFolders(a: Folder, b: Folder): number {
  return a.sortOrder - b.sortOrder || compareNames(a.name, b.name);
}

/** The folder's id with the ids of all folders below it, found within the given list. */
export function folderSubtree(folders: readonly Folder[], id: string): Set<string> {
  const subtree = new Set([id]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const folder of folders) {
      if (folder.parentId !== null && subtree.has(folder.parentId) && !subtree.has(folder.id)) {
        subtree.add(folder.id);
        grew = true;
      }
    }
  }
  return subtree;
}
