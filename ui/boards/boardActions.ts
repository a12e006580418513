import { bumpCalendar } from '../calendar';
import { confirmDialog, promptDialog } from '../shared';
import { boardKindInfo } from './boardKinds';
import { createBoard, deleteBoard, renameBoard } from './boardRepository';
import { refreshBoards } from './boardsStore';
import type { Board, BoardKind } from './records';

/** Creates an untitled board of the kind and resolves its id; the caller opens it. */
export async function createBoardOfKind(kind: BoardKind): Promise<string> {
  const id = await createBoard(kind, boardKindInfo(kind).untitledTitle);
  await refreshBoards();
  return id;
}

/**
 * Writes a title given in a field or a prompt: trimmed, and only when it says something new. Cards
 * in the calendar carry their board's title, so the calendar reloads too. Resolves whether it wrote.
 */
export async function retitleBoard(board: Board, text: string): Promise<boolean> {
  const title = text.trim();
  if (title === '' || title === board.title) return false;
  await renameBoard(board.id, title);
  await refreshBoards();
  bumpCalendar();
  return true;
}

export async function renameBoardWithPrompt(board: Board): Promise<void> {
  const title = await promptDialog({ title: 'Переименовать доску', initial: board.title });
  if (title !== null) await retitleBoard(board, title);
}

/** Resolves whether the user agreed. */
export async function deleteBoardWithConfirm(board: Board): Promise<boolean> {
  const confirmed = await confirmDialog({
    title: `Удалить доску «${board.title}»?`,
    message: 'Доска удалится вместе со всем содержимым без возможности восстановления.',
    confirmLabel: 'Удалить',
    danger: true,
  });
  if (confirmed) {
    await deleteBoard(board.id);
    await refreshBoards();
    bumpCalendar();
  }
  return confirmed;
}
