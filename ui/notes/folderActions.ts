import type { Folder, FolderPosition } from '../data';
import { confirmDialog, pickFolderDialog, promptDialog } from '../shared';
import { refreshNotes, useNotesStore } from './notesStore';
import {
  canMoveFolder,
  createFolder,
  deleteFolder,
  moveFolder,
  placeFolder,
  renameFolder,
} from './folderRepository';

/** Resolves the new folder's id, or nothing when the user gave no name. */
export async function createFolderWithPrompt(parentId: string | null): Promise<string | undefined> {
  const name = await promptDialog({
    title: parentId === null ? 'Новая папка' : 'Новая подпапка',
    placeholder: 'Название',
    confirmLabel: 'Создать',
  });
  if (!name) return undefined;
  const id = await createFolder(name, parentId);
  await refreshNotes();
  return id;
}

/**
 * The drop of a folder onto another (or onto the top level, `parentId` null). A drop where the
 * folder already is, or into its own subtree, does nothing rather than fail: the pointer can land
 * anywhere, and only the folders the user sees count.
 */
export async function moveFolderInto(folderId: string, parentId: string | null): Promise<void> {
  const { folders } = useNotesStore.getState();
  const folder = folders.find((known) => known.id === folderId);
  if (!folder || folder.parentId === parentId || !canMoveFolder(folders, folderId, parentId)) return;
  await moveFolder(folderId, parentId);
  await refreshNotes();
}

export async function placeFolderBeside(
  folderId: string,
  targetId: string,
  position: FolderPosition,
): Promise<void> {
  await placeFolder(folderId, targetId, position);
  await refreshNotes();
}

export async function moveFolderWithDialog(folder: Folder): Promise<void> {
  const picked = await pickFolderDialog({
    title: `Переместить «${folder.name}»`,
    movingFolderId: folder.id,
    currentParentId: folder.parentId,
  });
  if (picked) await moveFolderInto(folder.id, picked.folderId);
}

export async function renameFolderWithPrompt(folder: Folder): Promise<void> {
  const name = await promptDialog({ title: 'Переименовать папку', initial: folder.name });
  if (name === null || name === folder.name) return;
  await renameFolder(folder.id, name);
  await refreshNotes();
}

/** Resolves whether the user agreed. */
export async function deleteFolderWithConfirm(folder: Folder): Promise<boolean> {
  const confirmed = await confirmDialog({
    title: `Удалить папку «${folder.name}»?`,
    message: 'Вложенные папки тоже будут удалены, а заметки из них попадут в корзину.',
    confirmLabel: 'Удалить',
    danger: true,
  });
  if (confirmed) {
    await deleteFolder(folder.id);
    await refreshNotes();
  }
  return confirmed;
}
