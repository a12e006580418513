/*
 * The search index keeps its columns in a table of its own, the entity's id second (c1), and an
 * ordinary index there (idx_search_entity) finds one entity's entry. A filter on the index's own
 * column instead reads every stored text: a tenth of a second for each saved note at 100,000 notes.
 */

/** The index rows of one entity; `id` is SQL (a placeholder or a trigger's `old.id`). */
export function searchRowsOf(id: string): string {
  return `SELECT id FROM search_index_content WHERE c1 = ${id}`;
}

/** Removes an entity's entry: $1 its id, $2 its kind ('note' or 'event'). */
export const REMOVE_SEARCH_ENTRY = `DELETE FROM search_index WHERE rowid IN (${searchRowsOf('$1')}) AND entity_type = $2`;
