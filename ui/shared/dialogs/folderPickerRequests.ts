import { create } from 'zustand';

export interface PickFolderOptions {
  title: string;
  /** The folder being moved: it and everything inside it cannot become its own parent. */
  movingFolderId?: string | null;
  /** The present parent, null for the top level. */
  currentParentId: string | null;
}

/** `folderId` null means the top level. */
export interface PickedFolder {
  folderId: string | null;
}

export interface FolderPickerRequest extends PickFolderOptions {
  id: number;
  resolve: (picked: PickedFolder | null) => void;
}

interface FolderPickerState {
  request: FolderPickerRequest | null;
}

export const useFolderPickerStore = create<FolderPickerState>(() => ({ request: null }));

let lastRequestId = 0;

/** Resolves the chosen parent, or null when the picker is closed without a choice. */
export function pickFolderDialog(options: PickFolderOptions): Promise<PickedFolder | null> {
  return new Promise((resolve) => {
    closeFolderPicker(null);
    useFolderPickerStore.setState({ request: { ...options, id: ++lastRequestId, resolve } });
  });
}

export function closeFolderPicker(picked: PickedFolder | null): void {
  const { request } = useFolderPickerStore.getState();
  if (!request) return;
  useFolderPickerStore.setState({ request: null });
  request.resolve(picked);
}
