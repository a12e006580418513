import { nowMs } from './clock';
import { getDatabase } from './database';

/** Spacing of freshly numbered positions. */
export const ORDER_STEP = 1024;
/** The smallest gap between neighbours that still leaves room for a midpoint. */
export const ORDER_EPSILON = 1e-6;

const KANBAN_ORDERED_TABLES = ['kanban_columns', 'kanban_cards'] as const;

export type KanbanOrderedTable = (typeof KANBAN_ORDERED_TABLES)[number];

export interface OrderedSibling {
  id: string;
  sortOrder: number;
}

/**
 * The `sort_order` an item must take to stand at `index` among `siblings` (live, ascending, without
 * the item). When the neighbours are too close for a midpoint, the siblings are renumbered first
 * from 0, leaving the slot at `index` free.
 */
export async function orderForIndex(
  table: KanbanOrderedTable,
  siblings: readonly OrderedSibling[],
  index: number,
): Promise<number> {
  const at = Math.min(Math.max(index, 0), siblings.length);
  const prev = siblings[at - 1];
  const next = siblings[at];
  if (!prev) return next ? next.sortOrder - ORDER_STEP : 0;
  if (!next) return prev.sortOrder + ORDER_STEP;
  if (next.sortOrder - prev.sortOrder > ORDER_EPSILON) return (prev.sortOrder + next.sortOrder) / 2;

  const tableName = KANBAN_ORDERED_TABLES.find((known) => known === table);
  if (!tableName) throw new Error(`Unknown ordered table: ${table}`);
  const db = getDatabase();
  const now = nowMs();
  for (const [position, sibling] of siblings.entries()) {
    const slot = position < at ? position : position + 1;
    await db.execute(`UPDATE ${tableName} SET sort_order = $1, updated_at = $2 WHERE id = $3`, [
      slot * ORDER_STEP,
      now,
      sibling.id,
    ]);
  }
  return at * ORDER_STEP;
}
