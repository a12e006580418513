export { listBoards } from './boardList';
export { createBoardsStore, refreshBoards, useBoardsStore, type BoardsStore } from './boardsStore';
export type { Board, BoardKind } from './records';
