import { nowMs } from './clock';
import { getDatabase } from './database';
import type { SqlValue } from './sqlBridgeClient';

/** A partial record whose present fields are written; undefined means "leave as is". */
export type FieldPatch<P> = { [K in keyof P]?: SqlValue | boolean | undefined };

/** Interface field → column, for every field a patch may carry. */
export type FieldColumns<P> = { readonly [K in keyof P]-?: string };

export interface NotePatch {
  title?: string;
  content?: string;
  folderId?: string | null;
  isPinned?: boolean;
}

export const NOTE_FIELD_COLUMNS: FieldColumns<NotePatch> = {
  title: 'title',
  content: 'content',
  folderId: 'folder_id',
  isPinned: 'is_pinned',
};

export interface CardPatch {
  title?: string;
  description?: string;
  dueDate?: string | null;
  isDone?: boolean;
}

export const CARD_FIELD_COLUMNS: FieldColumns<CardPatch> = {
  title: 'title',
  description: 'description',
  dueDate: 'due_date',
  isDone: 'is_done',
};

/**
 * One UPDATE of the patch's present fields plus `updated_at`; no statement at all when nothing is
 * present, so an empty edit does not move the record in "last changed" order. Keys missing from
 * `columns` are ignored: column names come only from the map.
 */
export async function updateFields<P extends FieldPatch<P>>(
  table: string,
  columns: FieldColumns<P>,
  id: string,
  patch: P,
): Promise<void> {
  const assignments: string[] = [];
  const values: SqlValue[] = [];
  for (const [field, value] of Object.entries(patch) as [keyof P & string, P[keyof P]][]) {
    if (value === undefined || !Object.hasOwn(columns, field)) continue;
    values.push(typeof value === 'boolean' ? (value ? 1 : 0) : value);
    assignments.push(`${columns[field]} = $${values.length}`);
  }
  if (values.length === 0) return;
  const n = values.length;
  await getDatabase().execute(
    `UPDATE ${table} SET ${assignments.join(', ')}, updated_at = $${n + 1} WHERE id = $${n + 2}`,
    [...values, nowMs(), id],
  );
}
