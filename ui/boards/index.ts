export {
  createBoardOfKind,
  deleteBoardWithConfirm,
  renameBoardWithPrompt,
  retitleBoard,
} from './boardActions';
export {
  BOARD_KINDS,
  boardKindInfo,
  DEFAULT_KANBAN_COLUMNS,
  shownTitle,
  type BoardKindInfo,
} from './boardKinds';
export {
  createBoard,
  deleteBoard,
  listBoards,
  loadBoardData,
  renameBoard,
  saveBoardData,
  setBoardTags,
} from './boardRepository';
export { createBoardsStore, refreshBoards, useBoardsStore, type BoardsStore } from './boardsStore';
export { touchBoard } from './boardTouch';
export { CARD_TASK_COLOR, dueCardToOccurrence } from './dueCards';
export { dueLabel, KanbanBoard, localDate, type DueLabel, type DueTone } from './kanban';
export {
  addCardToColumn,
  addColumnWithPrompt,
  deleteCardWithConfirm,
  deleteColumnWithConfirm,
  moveCardTo,
  moveColumnTo,
  patchCard,
  refreshBoardsAndCalendar,
  renameColumnWithPrompt,
  saveCardEdits,
  type CardEdits,
} from './kanbanActions';
export {
  addCard,
  addColumn,
  deleteCard,
  deleteColumn,
  listColumnCards,
  listColumns,
  listDueCards,
  listOverdueCards,
  loadKanban,
  moveCard,
  moveColumn,
  renameColumn,
  setCardTags,
  updateCard,
} from './kanbanRepository';
/** The boards pages, loaded when one is first shown: the start page is none of them. */
export const loadBoardsPages = () => import('./pages');
export type {
  Board,
  BoardKind,
  CardOccurrence,
  CardTaskEvent,
  DueCard,
  KanbanCard,
  KanbanColumn,
} from './records';
