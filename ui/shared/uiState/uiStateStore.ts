import type { StateCreator } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import {
  migrateStoredState,
  pickFields,
  readStoredFields,
  UI_STATE_KEY,
  UI_STATE_VERSION,
} from './storedUiState';
import { guardedStorage, type KeyValueStorage } from './uiStateStorage';
import { defaultUiStateFields, type NoteSort, type UiStateFields } from './uiStateFields';

export interface UiState extends UiStateFields {
  toggleTheme: () => void;
  toggleSidebar: () => void;
  setNoteSort: (sort: NoteSort) => void;
  toggleFolderCollapsed: (folderId: string) => void;
  setSkippedUpdate: (version: string | null) => void;
  setSeenVersion: (version: string | null) => void;
}

export interface UiStateEnvironment {
  /** May throw or give null where the page has no usable storage. */
  openStorage: () => KeyValueStorage | null;
  prefersDark: () => boolean;
}

/**
 * With a synchronous storage the persist middleware reads, migrates and merges while the store is
 * being created, so the first render already sees the stored state. It writes only on a change or
 * after a migration, which keeps a first start from freezing the system theme.
 */
export function uiStateCreator(
  environment: UiStateEnvironment,
): StateCreator<UiState, [], [['zustand/persist', Partial<UiStateFields>]]> {
  return persist<UiState, [], [], Partial<UiStateFields>>(
    (set) => ({
      ...defaultUiStateFields(environment.prefersDark()),
      toggleTheme: () => {
        set((state) => ({ theme: state.theme === 'dark' ? 'light' : 'dark' }));
      },
      toggleSidebar: () => {
        set((state) => ({ sidebarExpanded: !state.sidebarExpanded }));
      },
      setNoteSort: (noteSort) => {
        set({ noteSort });
      },
      toggleFolderCollapsed: (folderId) => {
        set((state) => ({
          collapsedFolders: state.collapsedFolders.includes(folderId)
            ? state.collapsedFolders.filter((id) => id !== folderId)
            : [...state.collapsedFolders, folderId],
        }));
      },
      setSkippedUpdate: (skippedUpdate) => {
        set({ skippedUpdate });
      },
      setSeenVersion: (seenVersion) => {
        set({ seenVersion });
      },
    }),
    {
      name: UI_STATE_KEY,
      version: UI_STATE_VERSION,
      storage: createJSONStorage(() => guardedStorage(environment.openStorage)),
      partialize: pickFields,
      migrate: (state, version) => migrateStoredState(state, version, environment.prefersDark),
      merge: (stored, current) => ({ ...current, ...readStoredFields(stored) }),
    },
  );
}
