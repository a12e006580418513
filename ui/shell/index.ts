export { App } from './App';
export { EmptyState, IconButton, type IconButtonProps } from './controls';
export {
  confirmDialog,
  DialogHost,
  FolderPickerHost,
  ModalBackdrop,
  pickFolderDialog,
  promptDialog,
  type ConfirmOptions,
  type PickedFolder,
  type PickerFolder,
  type PickFolderOptions,
  type PromptOptions,
} from './dialogs';
export { DropdownMenu, type DropdownMenuProps, type MenuAlign, type MenuItem } from './menus';
export { startApp } from './startApp';
export { StartupFailure } from './StartupFailure';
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
