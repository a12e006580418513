import { afterEach, describe, expect, it, vi } from 'vitest';
import { createStore } from 'zustand/vanilla';
import { UI_STATE_KEY } from './storedUiState';
import { uiStateCreator, type UiState } from './uiStateStore';
import type { KeyValueStorage } from './uiStateStorage';

const DEFAULTS_LIGHT = {
  theme: 'light',
  sidebarExpanded: true,
  noteSort: 'updated-desc',
  collapsedFolders: [],
  skippedUpdate: null,
  seenVersion: null,
};

/** Local storage holding `stored` (JSON-encoded unless already text) that records every write. */
function memoryStorage(stored?: unknown) {
  const items = new Map<string, string>();
  if (stored !== undefined)
    items.set(UI_STATE_KEY, typeof stored === 'string' ? stored : JSON.stringify(stored));
  const writes: unknown[] = [];
  const storage: KeyValueStorage = {
    getItem: (key) => items.get(key) ?? null,
    setItem: (key, value) => {
      items.set(key, value);
      writes.push(JSON.parse(value));
    },
    removeItem: (key) => items.delete(key),
  };
  return { storage, writes };
}

function loadUiState(stored?: unknown, { prefersDark = false } = {}) {
  const { storage, writes } = memoryStorage(stored);
  const store = createStore<UiState>()(
    uiStateCreator({ openStorage: () => storage, prefersDark: () => prefersDark }),
  );
  const fields = () => {
    const { theme, sidebarExpanded, noteSort, collapsedFolders, skippedUpdate, seenVersion } =
      store.getState();
    return { theme, sidebarExpanded, noteSort, collapsedFolders, skippedUpdate, seenVersion };
  };
  return { store, writes, fields };
}

afterEach(() => {
  vi.restoreAllMocks();
});

describe('loading', () => {
  it('takes the theme from the system preference on a first start and writes nothing', () => {
    const { store, writes, fields } = loadUiState(undefined, { prefersDark: true });
    expect(store.persist.hasHydrated()).toBe(true);
    expect(fields()).toEqual({ ...DEFAULTS_LIGHT, theme: 'dark' });
    expect(writes).toEqual([]);
  });

  it('is complete as soon as the store exists, stored values over defaults', () => {
    const { fields, writes } = loadUiState(
      { state: { theme: 'dark', collapsedFolders: ['f1'], seenVersion: '1.4.0' }, version: 2 },
      { prefersDark: false },
    );
    expect(fields()).toEqual({
      ...DEFAULTS_LIGHT,
      theme: 'dark',
      collapsedFolders: ['f1'],
      seenVersion: '1.4.0',
    });
    expect(writes).toEqual([]);
  });

  it.each([
    [
      'version 1 without seenVersion',
      { state: { theme: 'dark', noteSort: 'title' }, version: 1 },
      false,
      { theme: 'dark', noteSort: 'title', seenVersion: '0.0.0' },
    ],
    [
      'version 1 with a seenVersion',
      { state: { seenVersion: '0.9.0' }, version: 1 },
      false,
      { seenVersion: '0.0.0' },
    ],
    [
      'version 0 with the "system" theme, dark system',
      { state: { theme: 'system' }, version: 0 },
      true,
      { theme: 'dark', seenVersion: '0.0.0' },
    ],
    [
      'version 0 with the "system" theme, light system',
      { state: { theme: 'system' }, version: 0 },
      false,
      { theme: 'light', seenVersion: '0.0.0' },
    ],
    [
      'version 0 with a saved dark theme, light system',
      { state: { theme: 'dark' }, version: 0 },
      false,
      { theme: 'dark', seenVersion: '0.0.0' },
    ],
  ])('migrates %s and writes the result back at once', (_case, stored, prefersDark, expected) => {
    const { fields, writes } = loadUiState(stored, { prefersDark });
    const state = { ...DEFAULTS_LIGHT, ...expected };
    expect(fields()).toEqual(state);
    expect(writes).toEqual([{ state, version: 2 }]);
  });

  it.each([
    ['unparsable JSON', '{"state": {"theme": "dark"'],
    ['a state that is not an object', { state: 'dark', version: 2 }],
    [
      'values of the wrong kind',
      { state: { theme: 'blue', sidebarExpanded: 'no', noteSort: 'size' }, version: 2 },
    ],
    ['a JSON null', 'null'],
  ])('keeps the defaults for %s', (_case, stored) => {
    const { fields, writes } = loadUiState(stored);
    expect(fields()).toEqual(DEFAULTS_LIGHT);
    expect(writes).toEqual([]);
  });
});

describe('saving', () => {
  it('writes all six fields and version 2 on each toggle of the theme', () => {
    const { store, writes } = loadUiState(undefined, { prefersDark: true });
    store.getState().toggleTheme();
    expect(store.getState().theme).toBe('light');
    store.getState().toggleTheme();
    expect(store.getState().theme).toBe('dark');
    expect(writes).toEqual([
      { state: { ...DEFAULTS_LIGHT, theme: 'light' }, version: 2 },
      { state: { ...DEFAULTS_LIGHT, theme: 'dark' }, version: 2 },
    ]);
  });

  it.each<[string, (state: UiState) => void, Partial<UiState>]>([
    [
      'toggleSidebar',
      (s) => {
        s.toggleSidebar();
      },
      { sidebarExpanded: false },
    ],
    [
      'setNoteSort',
      (s) => {
        s.setNoteSort('created-asc');
      },
      { noteSort: 'created-asc' },
    ],
    [
      'toggleFolderCollapsed',
      (s) => {
        s.toggleFolderCollapsed('f1');
      },
      { collapsedFolders: ['f1'] },
    ],
    [
      'setSkippedUpdate',
      (s) => {
        s.setSkippedUpdate('2.0.0');
      },
      { skippedUpdate: '2.0.0' },
    ],
    [
      'setSeenVersion',
      (s) => {
        s.setSeenVersion('1.5.0');
      },
      { seenVersion: '1.5.0' },
    ],
  ])('%s saves the whole state, freezing the system theme it started with', (_name, operate, changed) => {
    const { store, writes } = loadUiState(undefined, { prefersDark: true });
    operate(store.getState());
    expect(writes).toEqual([{ state: { ...DEFAULTS_LIGHT, theme: 'dark', ...changed }, version: 2 }]);
  });

  it('saves a direct set too, and drops stored keys it does not know', () => {
    const { store, writes } = loadUiState({ state: { theme: 'dark', legacyFlag: 1 }, version: 2 });
    store.setState({ sidebarExpanded: false });
    expect(writes).toEqual([
      { state: { ...DEFAULTS_LIGHT, theme: 'dark', sidebarExpanded: false }, version: 2 },
    ]);
  });

  it('appends a collapsed folder and removes it when expanded again', () => {
    const { store, writes } = loadUiState({ state: { collapsedFolders: ['gone'] }, version: 2 });
    const { toggleFolderCollapsed } = store.getState();
    toggleFolderCollapsed('a');
    toggleFolderCollapsed('b');
    expect(store.getState().collapsedFolders).toEqual(['gone', 'a', 'b']);
    toggleFolderCollapsed('a');
    expect(store.getState().collapsedFolders).toEqual(['gone', 'b']);
    expect(writes.at(-1)).toMatchObject({ state: { collapsedFolders: ['gone', 'b'] } });
  });
});

describe('without usable storage', () => {
  const refusal = () => {
    throw new DOMException('The operation is insecure.', 'SecurityError');
  };
  const full: KeyValueStorage = {
    getItem: () => null,
    setItem: () => {
      throw new DOMException('Quota exceeded', 'QuotaExceededError');
    },
    removeItem: () => undefined,
  };

  it.each<[string, () => KeyValueStorage | null]>([
    ['storage access is refused', refusal],
    ['there is no storage', () => null],
    ['every write fails', () => full],
  ])('works in memory and warns once when %s', (_case, openStorage) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const store = createStore<UiState>()(uiStateCreator({ openStorage, prefersDark: () => true }));
    store.getState().toggleTheme();
    store.getState().toggleSidebar();
    expect(store.getState()).toMatchObject({ theme: 'light', sidebarExpanded: false });
    expect(warn).toHaveBeenCalledTimes(1);
  });
});
