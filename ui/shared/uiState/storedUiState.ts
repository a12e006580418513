import { isTheme, NOTE_SORTS, systemTheme, type UiStateFields } from './uiStateFields';

export const UI_STATE_KEY = 'nv-ui';
/** The version of the stored form, not of the application. */
export const UI_STATE_VERSION = 2;

type FieldChecks = { [K in keyof UiStateFields]: (value: unknown) => value is UiStateFields[K] };

const isVersionText = (value: unknown): value is string | null => value === null || typeof value === 'string';

const FIELD_CHECKS: FieldChecks = {
  theme: isTheme,
  sidebarExpanded: (value): value is boolean => typeof value === 'boolean',
  noteSort: (value): value is UiStateFields['noteSort'] => NOTE_SORTS.some((sort) => sort === value),
  collapsedFolders: (value): value is string[] =>
    Array.isArray(value) && value.every((id) => typeof id === 'string'),
  skippedUpdate: isVersionText,
  seenVersion: isVersionText,
};

const FIELD_NAMES = Object.keys(FIELD_CHECKS) as (keyof UiStateFields)[];

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * The stored fields that are still meaningful. Unknown keys are dropped so that they are not written
 * back, and a value of the wrong kind falls back to its default rather than reaching a component.
 */
export function readStoredFields(state: unknown): Partial<UiStateFields> {
  if (!isRecord(state)) return {};
  const fields: Partial<Record<keyof UiStateFields, unknown>> = {};
  for (const name of FIELD_NAMES) {
    if (FIELD_CHECKS[name](state[name])) fields[name] = state[name];
  }
  return fields as Partial<UiStateFields>;
}

export function pickFields(state: UiStateFields): UiStateFields {
  const { theme, sidebarExpanded, noteSort, collapsedFolders, skippedUpdate, seenVersion } = state;
  return { theme, sidebarExpanded, noteSort, collapsedFolders, skippedUpdate, seenVersion };
}

/** Brings a state stored by an older build up to the current form, one version step after another. */
export function migrateStoredState(
  state: unknown,
  fromVersion: number,
  prefersDark: () => boolean,
): Partial<UiStateFields> {
  const migrated = isRecord(state) ? { ...state } : {};
  // Version 0 also knew a "system" theme; the system preference now only fills in an unsaved theme.
  if (fromVersion < 1 && !isTheme(migrated.theme)) migrated.theme = systemTheme(prefersDark());
  // Builds before version 2 showed no release notes: "0.0.0" makes the current ones appear once.
  if (fromVersion < 2) migrated.seenVersion = '0.0.0';
  return readStoredFields(migrated);
}
