export { listBoards } from './boardList';
export type { Board, BoardKind } from './records';
