export { UI_STATE_KEY } from './storedUiState';
export { isTheme, NOTE_SORTS, systemTheme, type NoteSort, type Theme } from './uiStateFields';
export type { UiState } from './uiStateStore';
export { useUiState } from './useUiState';
