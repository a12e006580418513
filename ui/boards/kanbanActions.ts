import type { CardPatch } from '../data';
import { bumpCalendar } from '../calendar';
import { confirmDialog, promptDialog } from '../shared';
import { refreshBoards } from './boardsStore';
import {
  addCard,
  addColumn,
  deleteCard,
  deleteColumn,
  moveCard,
  moveColumn,
  renameColumn,
  setCardTags,
  updateCard,
} from './kanbanRepository';
import type { KanbanCard, KanbanColumn } from './records';

/** Every kanban write ends here: the board on screen, the boards list and the calendar all reload. */
export async function refreshBoardsAndCalendar(): Promise<void> {
  await refreshBoards();
  bumpCalendar();
}

export async function addColumnWithPrompt(boardId: string): Promise<void> {
  const title = await promptDialog({
    title: 'Новая колонка',
    placeholder: 'Название',
    confirmLabel: 'Добавить',
  });
  if (title === null) return;
  await addColumn(boardId, title);
  await refreshBoardsAndCalendar();
}

export async function renameColumnWithPrompt(column: KanbanColumn): Promise<void> {
  const title = await promptDialog({ title: 'Переименовать колонку', initial: column.title });
  if (title === null || title === column.title) return;
  await renameColumn(column.id, title);
  await refreshBoardsAndCalendar();
}

/** `cardCount` is what the user sees in the column; resolves whether they agreed. */
export async function deleteColumnWithConfirm(column: KanbanColumn, cardCount: number): Promise<boolean> {
  const confirmed = await confirmDialog({
    title: `Удалить колонку «${column.title}»?`,
    message: cardCount > 0 ? `Вместе с ней удалятся карточки: ${cardCount}.` : undefined,
    confirmLabel: 'Удалить',
    danger: true,
  });
  if (confirmed) {
    await deleteColumn(column.id);
    await refreshBoardsAndCalendar();
  }
  return confirmed;
}

/** Resolves whether the user agreed. */
export async function deleteCardWithConfirm(card: Pick<KanbanCard, 'id' | 'title'>): Promise<boolean> {
  const confirmed = await confirmDialog({
    title: card.title === '' ? 'Удалить карточку?' : `Удалить карточку «${card.title}»?`,
    confirmLabel: 'Удалить',
    danger: true,
  });
  if (confirmed) {
    await deleteCard(card.id);
    await refreshBoardsAndCalendar();
  }
  return confirmed;
}

export async function addCardToColumn(boardId: string, columnId: string, title: string): Promise<void> {
  await addCard(boardId, columnId, title);
  await refreshBoardsAndCalendar();
}

/** Ticking a card on its board, in the calendar or on the Today page comes here. */
export async function patchCard(id: string, patch: CardPatch): Promise<void> {
  await updateCard(id, patch);
  await refreshBoardsAndCalendar();
}

export async function moveColumnTo(id: string, boardId: string, index: number): Promise<void> {
  await moveColumn(id, boardId, index);
  await refreshBoardsAndCalendar();
}

export async function moveCardTo(id: string, columnId: string, index: number): Promise<void> {
  await moveCard(id, columnId, index);
  await refreshBoardsAndCalendar();
}

/** What the card editor saves; `title` and `description` already trimmed. */
export interface CardEdits {
  title: string;
  description: string;
  dueDate: string | null;
  isDone: boolean;
  columnId: string;
  tagIds: readonly string[];
}

/** Writes every field of the editor; a card sent to another column goes to its bottom. */
export async function saveCardEdits(card: KanbanCard, edits: CardEdits): Promise<void> {
  const { title, description, dueDate, isDone } = edits;
  await updateCard(card.id, { title, description, dueDate, isDone });
  await setCardTags(card.id, edits.tagIds);
  if (edits.columnId !== card.columnId) await moveCard(card.id, edits.columnId, Number.MAX_SAFE_INTEGER);
  await refreshBoardsAndCalendar();
}
