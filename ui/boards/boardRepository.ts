import { clearEntityTags, getDatabase, mapRows, newId, nowMs, setEntityTags, type TextPatch } from '../data';
import { DEFAULT_KANBAN_COLUMNS } from './boardKinds';
import { addColumn } from './kanbanRepository';
import type { Board, BoardKind } from './records';

interface BoardRow {
  id: string;
  kind: BoardKind;
  title: string;
  tag_ids: string | null;
  created_at: number;
  updated_at: number;
}

/** Live boards, last changed first; boards changed in the same millisecond, newest first. */
export async function listBoards(): Promise<Board[]> {
  const rows = await getDatabase().select<BoardRow>(
    `SELECT b.id, b.kind, b.title,
       (SELECT group_concat(t.tag_id ORDER BY t.created_at, t.tag_id) FROM board_tags t
        WHERE t.board_id = b.id AND t.deleted_at IS NULL) AS tag_ids,
       b.created_at, b.updated_at
     FROM boards b WHERE b.deleted_at IS NULL
     ORDER BY b.updated_at DESC, b.id DESC`,
  );
  return mapRows(rows);
}

export async function createBoard(kind: BoardKind, title: string): Promise<string> {
  const id = newId();
  const now = nowMs();
  await getDatabase().execute(
    'INSERT INTO boards (id, kind, title, created_at, updated_at) VALUES ($1, $2, $3, $4, $4)',
    [id, kind, title, now],
  );
  if (kind === 'kanban') {
    for (const column of DEFAULT_KANBAN_COLUMNS) await addColumn(id, column);
  }
  return id;
}

/** Stores the title as given: callers trim it and refuse an empty one. */
export async function renameBoard(id: string, title: string): Promise<void> {
  await getDatabase().execute(
    'UPDATE boards SET title = $1, updated_at = $2 WHERE id = $3 AND deleted_at IS NULL',
    [title, nowMs(), id],
  );
}

export async function setBoardTags(id: string, tagIds: readonly string[]): Promise<void> {
  await setEntityTags('board_tags', id, tagIds);
}

/** The saved scene of a drawing or flowchart; empty text for a board that has none. */
export async function loadBoardData(id: string): Promise<string> {
  const rows = await getDatabase().select<{ data: string }>('SELECT data FROM boards WHERE id = $1', [id]);
  return rows[0]?.data ?? '';
}

/**
 * A deleted board is left as it is: an editor flushing its last change as the board is deleted
 * must not put the scene back into the emptied row.
 */
export async function saveBoardData(id: string, data: string): Promise<void> {
  await getDatabase().execute(
    'UPDATE boards SET data = $1, updated_at = $2 WHERE id = $3 AND deleted_at IS NULL',
    [data, nowMs(), id],
  );
}

/** A board's text as this page last read or wrote it, with the time stamped on the row then. */
export interface StoredBoardText {
  text: string;
  updatedAt: number;
}

/** The saved scene with its stamp, for an editor that later writes only what it changed. */
export async function loadStoredBoardText(id: string): Promise<StoredBoardText> {
  const rows = await getDatabase().select<{ data: string; updated_at: number }>(
    'SELECT data, updated_at FROM boards WHERE id = $1',
    [id],
  );
  return { text: rows[0]?.data ?? '', updatedAt: rows[0]?.updated_at ?? 0 };
}

/**
 * Applies `patch` to a board's text, made against the text this page last read or wrote, which
 * the row must still hold: the same stamp and the same length. A drawing of megabytes that gained
 * one shape is then rewritten in the database from a message of a few hundred bytes. When the row
 * was written since, by a rename or another window, the whole text (`whole`) goes instead.
 * Resolves to the stamp now on the row, or null when the board is deleted and nothing was written.
 */
export async function patchBoardText(
  id: string,
  updatedAt: number,
  patch: TextPatch,
  whole: () => string,
): Promise<number | null> {
  const db = getDatabase();
  const now = nowMs();
  const patched = await db.execute(
    `UPDATE boards SET data = substr(data, 1, $1) || $2 || substr(data, $3), updated_at = $4
     WHERE id = $5 AND deleted_at IS NULL AND updated_at = $6 AND length(data) = $7`,
    [patch.kept, patch.inserted, patch.kept + patch.removed + 1, now, id, updatedAt, patch.oldLength],
  );
  if (patched.rowsAffected === 0) {
    const written = await db.execute(
      'UPDATE boards SET data = $1, updated_at = $2 WHERE id = $3 AND deleted_at IS NULL',
      [whole(), now, id],
    );
    if (written.rowsAffected === 0) return null;
  }
  return now;
}

/**
 * Deletes the board with everything on it, all stamped with one time. Cards keep their text here,
 * unlike a card deleted by itself: the board goes as a whole. Its scene is dropped, its title kept.
 */
export async function deleteBoard(id: string): Promise<void> {
  const db = getDatabase();
  const now = nowMs();
  const cards = await db.select<{ id: string }>(
    'SELECT id FROM kanban_cards WHERE board_id = $1 AND deleted_at IS NULL',
    [id],
  );
  for (const card of cards) await clearEntityTags('kanban_card_tags', card.id, now);
  await db.execute(
    'UPDATE kanban_cards SET deleted_at = $1, updated_at = $1 WHERE board_id = $2 AND deleted_at IS NULL',
    [now, id],
  );
  await db.execute(
    'UPDATE kanban_columns SET deleted_at = $1, updated_at = $1 WHERE board_id = $2 AND deleted_at IS NULL',
    [now, id],
  );
  await clearEntityTags('board_tags', id, now);
  await db.execute("UPDATE boards SET data = '', deleted_at = $1, updated_at = $1 WHERE id = $2", [now, id]);
}
