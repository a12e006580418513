import { getDatabase, nowMs } from '../data';

/**
 * Moves the board up the boards list. Kanban writes that change the board's shape call it; its own
 * module so that the kanban repository and the board repository need not import each other.
 */
export async function touchBoard(id: string, at: number = nowMs()): Promise<void> {
  await getDatabase().execute('UPDATE boards SET updated_at = $1 WHERE id = $2 AND deleted_at IS NULL', [
    at,
    id,
  ]);
}
