import { create } from 'zustand';
import * as boardList from '../../boards';
import type { Board } from '../../boards';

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

// Read at call time, like the notes lists: the boards folder will import this store in turn.
export const useBoardsStore = createBoardsStore(boardList);

export function refreshBoards(): Promise<void> {
  return useBoardsStore.getState().refresh();
}
