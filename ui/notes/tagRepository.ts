import {
  compareNames,
  getDatabase,
  leastUsedColor,
  mapRows,
  newId,
  normalizeKey,
  nowMs,
  recordColor,
  TAG_JOIN_TABLES,
} from '../data';
import type { Tag } from './records';

interface TagRow {
  id: string;
  name: string;
  color: string | null;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
}

/** Live tags in name order; sorted here because SQLite's collation knows neither Russian nor digit runs. */
export async function listTags(): Promise<Tag[]> {
  const rows = await getDatabase().select<TagRow>(
    'SELECT id, name, color, created_at, updated_at, deleted_at FROM tags WHERE deleted_at IS NULL',
  );
  return mapRows(rows).sort((a, b) => compareNames(a.name, b.name));
}

/**
 * The id of the live tag named `name` regardless of case, created when there is none. A new tag
 * takes the palette colour the others use least, so that neighbouring chips rarely look alike.
 */
export async function ensureTag(name: string): Promise<string> {
  const key = normalizeKey(name);
  const tags = await listTags();
  const existing = tags.find((tag) => normalizeKey(tag.name) === key);
  if (existing) return existing.id;

  const id = newId();
  const now = nowMs();
  await getDatabase().execute(
    'INSERT INTO tags (id, name, color, created_at, updated_at) VALUES ($1, $2, $3, $4, $4)',
    [id, name.trim(), leastUsedColor(tags.map(recordColor)), now],
  );
  return id;
}

/** Two tags may end up with one name this way; matching then takes the first in name order. */
export async function renameTag(id: string, name: string): Promise<void> {
  await getDatabase().execute('UPDATE tags SET name = $1, updated_at = $2 WHERE id = $3', [
    name.trim(),
    nowMs(),
    id,
  ]);
}

/**
 * Takes the tag off every kind of record, then deletes it, all with one time. The records
 * themselves are not stamped: losing a tag is not an edit of the note, board or card.
 */
export async function deleteTag(id: string): Promise<void> {
  const db = getDatabase();
  const now = nowMs();
  for (const { table } of TAG_JOIN_TABLES) {
    await db.execute(
      `UPDATE ${table} SET deleted_at = $1, updated_at = $1 WHERE tag_id = $2 AND deleted_at IS NULL`,
      [now, id],
    );
  }
  await db.execute('UPDATE tags SET deleted_at = $1, updated_at = $1 WHERE id = $2 AND deleted_at IS NULL', [
    now,
    id,
  ]);
}
