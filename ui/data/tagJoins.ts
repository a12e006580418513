import { nowMs } from './clock';
import { getDatabase } from './database';
import { placeholders } from './placeholders';

/** The join tables between records and tags, each with the column holding the record's id. */
export const TAG_JOIN_TABLES = [
  { table: 'note_tags', recordColumn: 'note_id' },
  { table: 'credential_tags', recordColumn: 'credential_id' },
  { table: 'board_tags', recordColumn: 'board_id' },
  { table: 'kanban_card_tags', recordColumn: 'card_id' },
] as const;

export type TagJoinTable = (typeof TAG_JOIN_TABLES)[number]['table'];

// Names put into SQL come from the constant above, never from the caller's string.
function joinTable(table: TagJoinTable): (typeof TAG_JOIN_TABLES)[number] {
  const entry = TAG_JOIN_TABLES.find((known) => known.table === table);
  if (!entry) throw new Error(`Unknown tag join table: ${table}`);
  return entry;
}

/**
 * Makes the live tags of a record exactly `tagIds`. A tag removed earlier is revived in its old
 * row, and rows already live are left alone so their `updated_at` keeps meaning "last changed".
 */
export async function setEntityTags(
  table: TagJoinTable,
  recordId: string,
  tagIds: readonly string[],
): Promise<void> {
  const { table: name, recordColumn } = joinTable(table);
  const db = getDatabase();
  const now = nowMs();
  for (const tagId of tagIds) {
    await db.execute(
      `INSERT INTO ${name} (${recordColumn}, tag_id, created_at, updated_at) VALUES ($1, $2, $3, $3)
       ON CONFLICT (${recordColumn}, tag_id) DO UPDATE SET deleted_at = NULL, updated_at = excluded.updated_at
       WHERE deleted_at IS NOT NULL`,
      [recordId, tagId, now],
    );
  }
  const keep = tagIds.length > 0 ? ` AND tag_id NOT IN (${placeholders(tagIds.length, 3)})` : '';
  await db.execute(
    `UPDATE ${name} SET deleted_at = $2, updated_at = $2
     WHERE ${recordColumn} = $1 AND deleted_at IS NULL${keep}`,
    [recordId, now, ...tagIds],
  );
}

/** Soft-deletes every live tag of a record, stamped `at` so it matches the record's own deletion. */
export async function clearEntityTags(
  table: TagJoinTable,
  recordId: string,
  at: number = nowMs(),
): Promise<void> {
  const { table: name, recordColumn } = joinTable(table);
  await getDatabase().execute(
    `UPDATE ${name} SET deleted_at = $2, updated_at = $2 WHERE ${recordColumn} = $1 AND deleted_at IS NULL`,
    [recordId, at],
  );
}
