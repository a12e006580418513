import type { StateStorage } from 'zustand/middleware';

export type KeyValueStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

/**
 * Local storage that never throws: where it is missing, refused or full, the interface state lives
 * in memory only and the console says so once rather than on every change.
 */
export function guardedStorage(open: () => KeyValueStorage | null): StateStorage<void> {
  let warned = false;
  const warn = (error?: unknown) => {
    if (warned) return;
    warned = true;
    console.warn('Состояние интерфейса не сохраняется: локальное хранилище недоступно.', error);
  };

  let storage: KeyValueStorage | null = null;
  try {
    storage = open();
    if (!storage) warn();
  } catch (error) {
    warn(error);
  }

  const attempt = <T>(operation: (storage: KeyValueStorage) => T, fallback: T): T => {
    if (!storage) return fallback;
    try {
      return operation(storage);
    } catch (error) {
      warn(error);
      return fallback;
    }
  };

  return {
    getItem: (name) => attempt((s) => s.getItem(name), null),
    setItem: (name, value) => {
      attempt((s) => {
        s.setItem(name, value);
      }, undefined);
    },
    removeItem: (name) => {
      attempt((s) => {
        s.removeItem(name);
      }, undefined);
    },
  };
}
