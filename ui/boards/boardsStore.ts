import { create } from 'zustand';
import { reloadAfterTagDelete } from '../notes';
import { listBoards } from './boardRepository';
import type { Board } from './records';

export interface BoardsStore {
  loaded: boolean;
  boards: Board[];
  /** Grows by one after every load; kanban views reload when it changes. */
  version: number;
  refresh: () => Promise<void>;
}

export function createBoardsStore(loaders: { listBoards: () => Promise<Board[]> }) {
  return create<BoardsStore>()((set) => ({
    loaded: false,
    boards: [],
    version: 0,
    refresh: async () => {
      const boards = await loaders.listBoards();
      set((state) => ({ boards, loaded: true, version: state.version + 1 }));
    },
  }));
}

export const useBoardsStore = createBoardsStore({ listBoards });

export function refreshBoards(): Promise<void> {
  return useBoardsStore.getState().refresh();
}

// Boards carry tags: a deleted tag must leave the tiles and their filter.
reloadAfterTagDelete(refreshBoards);
