import type { Board } from './records';

/** Empty until the boards repository reads its table; the boards store depends on this name alone. */
export function listBoards(): Promise<Board[]> {
  return Promise.resolve([]);
}
