export { App } from './App';
export { APP_ROUTES, appRouter } from './appRouter';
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
export { AppFrame, DRAWING_CANVAS_ATTRIBUTE, SEARCH_TRIGGER_ID } from './frame';
export { DropdownMenu, type DropdownMenuProps, type MenuAlign, type MenuItem } from './menus';
export { boardPath, notePath, notesPath, todayPath } from './routes';
export { startApp } from './startApp';
export { StartupFailure } from './StartupFailure';
export {
  bumpCalendar,
  openEventEditor,
  refreshBoards,
  refreshNotes,
  useBoardsStore,
  useCalendarStore,
  useNotesStore,
  useSearchStore,
  type BoardsStore,
  type CalendarStore,
  type EventEditorRequest,
  type EventKind,
  type NotesLists,
  type NotesStore,
  type SearchStore,
} from './stores';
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
