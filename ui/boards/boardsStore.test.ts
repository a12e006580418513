import { describe, expect, it } from 'vitest';
import { createBoardsStore } from './boardsStore';
import type { Board } from './records';

describe('boards store', () => {
  it('counts every finished load and keeps the previous list when one fails', async () => {
    const board = (id: string): Board => ({
      id,
      kind: 'kanban',
      title: id,
      tagIds: [],
      createdAt: 1,
      updatedAt: 1,
    });
    const results = [
      () => Promise.resolve([board('a')]),
      () => Promise.reject(new Error('no such table: boards')),
      () => Promise.resolve([board('b')]),
    ];
    const store = createBoardsStore({ listBoards: () => results.shift()?.() ?? Promise.resolve([]) });
    expect(store.getState()).toMatchObject({ loaded: false, version: 0 });

    await store.getState().refresh();
    await expect(store.getState().refresh()).rejects.toThrow('no such table: boards');
    expect(store.getState()).toMatchObject({ loaded: true, version: 1, boards: [{ id: 'a' }] });
    await store.getState().refresh();
    expect(store.getState()).toMatchObject({ version: 2, boards: [{ id: 'b' }] });
  });
});
