import type { Database } from '../data';

/** Boards, columns and cards written straight into a database, stamped at `at` (default 1). */

export interface BoardSeed {
  id: string;
  kind?: 'kanban' | 'drawing' | 'diagram';
  title?: string;
  at?: number;
}

export interface ColumnSeed {
  id: string;
  boardId: string;
  title?: string;
  sortOrder: number;
}

export interface CardSeed {
  id: string;
  boardId: string;
  columnId: string;
  title?: string;
  description?: string;
  sortOrder: number;
  dueDate?: string | null;
  isDone?: boolean;
  at?: number;
}

export async function seedBoards(db: Database, boards: readonly BoardSeed[]): Promise<void> {
  for (const board of boards) {
    await db.execute(
      'INSERT INTO boards (id, kind, title, created_at, updated_at) VALUES ($1, $2, $3, $4, $4)',
      [board.id, board.kind ?? 'kanban', board.title ?? board.id, board.at ?? 1],
    );
  }
}

export async function seedColumns(db: Database, columns: readonly ColumnSeed[]): Promise<void> {
  for (const column of columns) {
    await db.execute(
      `INSERT INTO kanban_columns (id, board_id, title, sort_order, created_at, updated_at)
       VALUES ($1, $2, $3, $4, 1, 1)`,
      [column.id, column.boardId, column.title ?? column.id, column.sortOrder],
    );
  }
}

export async function seedCards(db: Database, cards: readonly CardSeed[]): Promise<void> {
  for (const card of cards) {
    await db.execute(
      `INSERT INTO kanban_cards
         (id, board_id, column_id, title, description, due_date, is_done, sort_order, created_at, updated_at)
       VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $9)`,
      [
        card.id,
        card.boardId,
        card.columnId,
        card.title ?? card.id,
        card.description ?? '',
        card.dueDate ?? null,
        card.isDone ? 1 : 0,
        card.sortOrder,
        card.at ?? 1,
      ],
    );
  }
}

export async function seedTag(db: Database, id: string, name = id): Promise<void> {
  await db.execute('INSERT INTO tags (id, name, created_at, updated_at) VALUES ($1, $2, 1, 1)', [id, name]);
}

/** Tags put on boards, as [board id, tag id] pairs. */
export async function seedBoardTags(
  db: Database,
  pairs: readonly (readonly [string, string])[],
): Promise<void> {
  for (const [boardId, tagId] of pairs) {
    await db.execute(
      'INSERT INTO board_tags (board_id, tag_id, created_at, updated_at) VALUES ($1, $2, 1, 1)',
      [boardId, tagId],
    );
  }
}

/** Tags put on cards, as [card id, tag id] pairs. */
export async function seedCardTags(
  db: Database,
  pairs: readonly (readonly [string, string])[],
): Promise<void> {
  for (const [cardId, tagId] of pairs) {
    await db.execute(
      'INSERT INTO kanban_card_tags (card_id, tag_id, created_at, updated_at) VALUES ($1, $2, 1, 1)',
      [cardId, tagId],
    );
  }
}

export const KANBAN_TABLES = [
  'boards',
  'board_tags',
  'kanban_columns',
  'kanban_cards',
  'kanban_card_tags',
  'tags',
] as const;

export async function clearKanbanTables(db: Database): Promise<void> {
  for (const table of KANBAN_TABLES) await db.execute(`DELETE FROM ${table}`);
}
