import type { Row } from './sqlBridgeClient';

type CamelCase<S extends string> = S extends `${infer Head}_${infer Tail}`
  ? `${Head}${Capitalize<CamelCase<Tail>>}`
  : S;

/** Columns named `is_…` hold 0/1 flags. */
type FlagColumn = `is_${string}`;

/** The comma-joined live tag ids that list queries select with `group_concat`. */
const TAG_IDS_COLUMN = 'tag_ids';

/** The interface record of a selected row: camelCase fields, flags as booleans, tag ids as a list. */
export type MappedRow<R> = {
  [K in keyof R & string as CamelCase<K>]: K extends typeof TAG_IDS_COLUMN
    ? string[]
    : K extends FlagColumn
      ? boolean
      : R[K];
};

export type ColumnKind = 'tags' | 'flag' | 'plain';

/** How each column of a result turns into a field; worked out once per result, not once per row. */
export interface ColumnPlan {
  column: string;
  field: string;
  kind: ColumnKind;
}

/** The plan for a result with these columns. */
export function recordPlan(columns: readonly string[]): ColumnPlan[] {
  return columns.map((column) => ({
    column,
    field: column.replace(/_([a-z0-9])/g, (_, letter: string) => letter.toUpperCase()),
    // Anything but exactly 1 is false, so a stray NULL or 2 never reads as set.
    kind: column === TAG_IDS_COLUMN ? 'tags' : column.startsWith('is_') ? 'flag' : 'plain',
  }));
}

/** Past this many distinct tag ids held, the table starts over rather than grow without end. */
const TAG_IDS_HELD = 10_000;
const tagIdTexts = new Map<string, string>();

/**
 * A few tags are named by thousands of rows: each id is kept as one text, not one per row that
 * names it, which in a list of 20,000 notes was megabytes.
 */
function splitTagIds(joined: string): string[] {
  const ids = joined.split(',');
  if (tagIdTexts.size > TAG_IDS_HELD) tagIdTexts.clear();
  for (let i = 0; i < ids.length; i++) {
    const id = ids[i] as string;
    const known = tagIdTexts.get(id);
    if (known === undefined) tagIdTexts.set(id, id);
    else ids[i] = known;
  }
  return ids;
}

/** A column's value as its record's field holds it. */
export function fieldValue(kind: ColumnKind, value: unknown): unknown {
  if (kind === 'tags') return typeof value === 'string' ? splitTagIds(value) : [];
  if (kind === 'flag') return value === 1;
  return value;
}

function mapWithPlan(row: object, plan: readonly ColumnPlan[]): Record<string, unknown> {
  const values = row as Record<string, unknown>;
  const record: Record<string, unknown> = {};
  for (const { column, field, kind } of plan) record[field] = fieldValue(kind, values[column]);
  return record;
}

export function mapRow<R extends object = Row>(row: R): MappedRow<R> {
  return mapWithPlan(row, recordPlan(Object.keys(row))) as MappedRow<R>;
}

/**
 * Rows a reload hands out again (see resultReuse.ts) and their records are shared between
 * reloads. While developing and testing they are frozen, so code that writes to one fails loudly
 * there; the shipped app skips the cost, a tenth of a 10,000-note reload in the web view.
 */
export const FREEZE_SHARED = (import.meta as { env?: { DEV?: boolean } }).env?.DEV === true;

/**
 * The record each row mapped to: a row that a reload hands out again maps to the same record, so a
 * reload of a large list only maps what changed, and views can tell unchanged records by identity.
 */
const recordOfRow = new WeakMap<object, Record<string, unknown>>();

function sharedRecord(row: object, plan: readonly ColumnPlan[]): Record<string, unknown> {
  const record = mapWithPlan(row, plan);
  if (FREEZE_SHARED) {
    for (const value of Object.values(record)) if (Array.isArray(value)) Object.freeze(value);
    Object.freeze(record);
  }
  return record;
}

/** Every row of one statement has the same columns, so one plan serves them all. */
export function mapRows<R extends object = Row>(rows: readonly R[]): MappedRow<R>[] {
  const [first] = rows;
  if (!first) return [];
  const plan = recordPlan(Object.keys(first));
  return rows.map((row) => {
    let record = recordOfRow.get(row);
    if (!record) {
      record = sharedRecord(row, plan);
      recordOfRow.set(row, record);
    }
    return record as MappedRow<R>;
  });
}
