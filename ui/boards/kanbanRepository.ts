import {
  CARD_FIELD_COLUMNS,
  clearEntityTags,
  getDatabase,
  mapRows,
  newId,
  nowMs,
  orderForIndex,
  setEntityTags,
  updateFields,
  type CardPatch,
  type OrderedSibling,
} from '../data';
import { touchBoard } from './boardTouch';
import type { DueCard, KanbanCard, KanbanColumn } from './records';

interface ColumnRow {
  id: string;
  board_id: string;
  title: string;
  sort_order: number;
}

interface CardRow {
  id: string;
  board_id: string;
  column_id: string;
  title: string;
  description: string;
  due_date: string | null;
  is_done: number;
  sort_order: number;
  tag_ids: string | null;
  created_at: number;
  updated_at: number;
}

interface DueCardRow {
  id: string;
  board_id: string;
  board_title: string;
  title: string;
  due_date: string;
  is_done: number;
}

/** The board's live columns left to right, without `leaveOut` (the one being placed). */
export async function listColumns(boardId: string, leaveOut = ''): Promise<KanbanColumn[]> {
  const rows = await getDatabase().select<ColumnRow>(
    `SELECT id, board_id, title, sort_order FROM kanban_columns
     WHERE board_id = $1 AND id <> $2 AND deleted_at IS NULL ORDER BY sort_order`,
    [boardId, leaveOut],
  );
  return mapRows(rows);
}

/** Appends a column at the right end; a new column changes the board's shape, so the board moves up. */
export async function addColumn(boardId: string, title: string): Promise<string> {
  const now = nowMs();
  const columns = await listColumns(boardId);
  const sortOrder = await orderForIndex('kanban_columns', columns, columns.length);
  const id = newId();
  await getDatabase().execute(
    `INSERT INTO kanban_columns (id, board_id, title, sort_order, created_at, updated_at)
     VALUES ($1, $2, $3, $4, $5, $5)`,
    [id, boardId, title, sortOrder, now],
  );
  await touchBoard(boardId, now);
  return id;
}

export async function renameColumn(id: string, title: string): Promise<void> {
  await getDatabase().execute('UPDATE kanban_columns SET title = $1, updated_at = $2 WHERE id = $3', [
    title,
    nowMs(),
    id,
  ]);
}

/** Puts the column at `index` among the board's other columns. */
export async function moveColumn(id: string, boardId: string, index: number): Promise<void> {
  const now = nowMs();
  const sortOrder = await orderForIndex('kanban_columns', await listColumns(boardId, id), index);
  await getDatabase().execute('UPDATE kanban_columns SET sort_order = $1, updated_at = $2 WHERE id = $3', [
    sortOrder,
    now,
    id,
  ]);
  await touchBoard(boardId, now);
}

/** Deletes the column's cards first, so that no live card is ever left in a deleted column. */
export async function deleteColumn(id: string): Promise<void> {
  const now = nowMs();
  const db = getDatabase();
  const cards = await db.select<{ id: string }>(
    'SELECT id FROM kanban_cards WHERE column_id = $1 AND deleted_at IS NULL',
    [id],
  );
  for (const card of cards) await deleteCard(card.id, now);
  await db.execute('UPDATE kanban_columns SET deleted_at = $1, updated_at = $1 WHERE id = $2', [now, id]);
}

/**
 * Everything a kanban screen shows: the columns, and every live card of the board in order. The
 * two queries go out together; neither depends on the other.
 */
export async function loadKanban(boardId: string): Promise<{ columns: KanbanColumn[]; cards: KanbanCard[] }> {
  const [columns, rows] = await Promise.all([
    listColumns(boardId),
    getDatabase().select<CardRow>(
      `SELECT c.id, c.board_id, c.column_id, c.title, c.description, c.due_date, c.is_done, c.sort_order,
         (SELECT group_concat(t.tag_id ORDER BY t.created_at, t.tag_id) FROM kanban_card_tags t
          WHERE t.card_id = c.id AND t.deleted_at IS NULL) AS tag_ids,
         c.created_at, c.updated_at
       FROM kanban_cards c WHERE c.board_id = $1 AND c.deleted_at IS NULL ORDER BY c.sort_order`,
      [boardId],
    ),
  ]);
  return { columns, cards: mapRows(rows) };
}

/** Positions of the column's live cards top to bottom, without `leaveOut` (the one being placed). */
export async function listColumnCards(columnId: string, leaveOut = ''): Promise<OrderedSibling[]> {
  const rows = await getDatabase().select<{ id: string; sort_order: number }>(
    `SELECT id, sort_order FROM kanban_cards
     WHERE column_id = $1 AND id <> $2 AND deleted_at IS NULL ORDER BY sort_order`,
    [columnId, leaveOut],
  );
  return mapRows(rows);
}

/** Appends a card at the bottom of the column; a new card moves the board up the list. */
export async function addCard(boardId: string, columnId: string, title: string): Promise<string> {
  const now = nowMs();
  const cards = await listColumnCards(columnId);
  const sortOrder = await orderForIndex('kanban_cards', cards, cards.length);
  const id = newId();
  await getDatabase().execute(
    `INSERT INTO kanban_cards (id, board_id, column_id, title, sort_order, created_at, updated_at)
     VALUES ($1, $2, $3, $4, $5, $6, $6)`,
    [id, boardId, columnId, title, sortOrder, now],
  );
  await touchBoard(boardId, now);
  return id;
}

/** Writes the fields present in the patch (null clears the due date); the board stays where it is. */
export async function updateCard(id: string, patch: CardPatch): Promise<void> {
  await updateFields('kanban_cards', CARD_FIELD_COLUMNS, id, patch);
}

export async function setCardTags(id: string, tagIds: readonly string[]): Promise<void> {
  await setEntityTags('kanban_card_tags', id, tagIds);
}

/** Puts the card at `index` among the other cards of `columnId`; an index past the end puts it last. */
export async function moveCard(id: string, columnId: string, index: number): Promise<void> {
  const sortOrder = await orderForIndex('kanban_cards', await listColumnCards(columnId, id), index);
  await getDatabase().execute(
    'UPDATE kanban_cards SET column_id = $1, sort_order = $2, updated_at = $3 WHERE id = $4',
    [columnId, sortOrder, nowMs(), id],
  );
}

/** A deleted card keeps no text: its title and description are blanked along with it. */
export async function deleteCard(id: string, at: number = nowMs()): Promise<void> {
  await getDatabase().execute(
    `UPDATE kanban_cards SET title = '', description = '', deleted_at = $1, updated_at = $1 WHERE id = $2`,
    [at, id],
  );
  await clearEntityTags('kanban_card_tags', id, at);
}

const DUE_CARDS = `SELECT c.id, c.board_id, b.title AS board_title, c.title, c.due_date, c.is_done
  FROM kanban_cards c JOIN boards b ON b.id = c.board_id
  WHERE c.deleted_at IS NULL AND b.deleted_at IS NULL AND c.due_date IS NOT NULL`;

/** Cards of live boards due between the two dates, both included, done or not. */
export async function listDueCards(from: string, to: string): Promise<DueCard[]> {
  const rows = await getDatabase().select<DueCardRow>(`${DUE_CARDS} AND c.due_date BETWEEN $1 AND $2`, [
    from,
    to,
  ]);
  return mapRows(rows);
}

/** Cards not done and due before `today`, the most recently due first. */
export async function listOverdueCards(today: string): Promise<DueCard[]> {
  const rows = await getDatabase().select<DueCardRow>(
    `${DUE_CARDS} AND c.is_done = 0 AND c.due_date < $1 ORDER BY c.due_date DESC`,
    [today],
  );
  return mapRows(rows);
}
