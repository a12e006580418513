export { App } from './App';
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
