import { create } from 'zustand';
import { uiStateCreator, type UiState } from './uiStateStore';

function prefersDark(): boolean {
  // Test DOMs and some embedded views lack matchMedia; they count as having no preference.
  const page = globalThis as Partial<Pick<Window, 'matchMedia'>>;
  return typeof page.matchMedia === 'function' && page.matchMedia('(prefers-color-scheme: dark)').matches;
}

/** The page's interface state, loaded when this module is first imported. */
export const useUiState = create<UiState>()(
  uiStateCreator({ openStorage: () => window.localStorage, prefersDark }),
);
