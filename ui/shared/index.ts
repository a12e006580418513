export { EmptyState, IconButton, type IconButtonProps } from './controls';
export {
  closeDialog,
  closeFolderPicker,
  confirmDialog,
  folderPickerRows,
  ModalBackdrop,
  pickFolderDialog,
  promptDialog,
  useDialogStore,
  useFolderPickerStore,
  type ConfirmOptions,
  type DialogRequest,
  type FolderPickerRequest,
  type PickedFolder,
  type PickerFolder,
  type PickFolderOptions,
  type PromptOptions,
} from './dialogs';
export { formatListDate, formatTimeAgo, russianPlural } from './format';
export { scrollParentOf } from './layout';
export { DropdownMenu, type DropdownMenuProps, type MenuAlign, type MenuItem } from './menus';
export { boardPath, notePath, notesPath, todayPath } from './routes';
export { DRAWING_CANVAS_ATTRIBUTE } from './shortcuts';
export { ThemeFollower } from './theme';
export {
  isTheme,
  NOTE_SORTS,
  systemTheme,
  UI_STATE_KEY,
  useUiState,
  type NoteSort,
  type Theme,
  type UiState,
} from './uiState';
