export type Theme = 'light' | 'dark';

export const NOTE_SORTS = ['updated-desc', 'updated-asc', 'created-desc', 'created-asc', 'title'] as const;
export type NoteSort = (typeof NOTE_SORTS)[number];

/** The preferences that survive restarts; exactly these keys are stored. */
export interface UiStateFields {
  theme: Theme;
  sidebarExpanded: boolean;
  noteSort: NoteSort;
  /** May keep ids of folders deleted since; they match nothing and cost nothing. */
  collapsedFolders: string[];
  skippedUpdate: string | null;
  seenVersion: string | null;
}

export function isTheme(value: unknown): value is Theme {
  return value === 'light' || value === 'dark';
}

export function systemTheme(prefersDark: boolean): Theme {
  return prefersDark ? 'dark' : 'light';
}

export function defaultUiStateFields(prefersDark: boolean): UiStateFields {
  return {
    theme: systemTheme(prefersDark),
    sidebarExpanded: true,
    noteSort: 'updated-desc',
    collapsedFolders: [],
    skippedUpdate: null,
    seenVersion: null,
  };
}
