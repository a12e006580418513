// Not the folder's index: that would create the page's store, which this pure rule has no use for.
import { UI_STATE_KEY } from '../uiState/storedUiState';
import { isTheme, systemTheme, type Theme } from '../uiState/uiStateFields';

/**
 * The head script in index.html, which must run before any module and so cannot import this;
 * a test holds the two to the same results. Null means "leave data-theme unset": the root rules
 * then give the light palette.
 */
export function resolveInitialTheme(
  storage: Pick<Storage, 'getItem'>,
  prefersDark: () => boolean,
): Theme | null {
  try {
    // A stored JSON null throws here, as it does in the head script.
    const state: unknown =
      (JSON.parse(storage.getItem(UI_STATE_KEY) ?? '{}') as { state?: unknown }).state ?? {};
    const theme = (state as { theme?: unknown }).theme;
    return isTheme(theme) ? theme : systemTheme(prefersDark());
  } catch {
    return null;
  }
}
