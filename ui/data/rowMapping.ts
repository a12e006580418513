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

type ColumnKind = 'tags' | 'flag' | 'plain';

/** How each column of a result turns into a field; worked out once per result, not once per row. */
interface ColumnPlan {
  column: string;
  field: string;
  kind: ColumnKind;
}

function columnPlan(row: object): ColumnPlan[] {
  return Object.keys(row).map((column) => ({
    column,
    field: column.replace(/_([a-z0-9])/g, (_, letter: string) => letter.toUpperCase()),
    // Anything but exactly 1 is false, so a stray NULL or 2 never reads as set.
    kind: column === TAG_IDS_COLUMN ? 'tags' : column.startsWith('is_') ? 'flag' : 'plain',
  }));
}

function mapWithPlan(row: object, plan: readonly ColumnPlan[]): Record<string, unknown> {
  const values = row as Record<string, unknown>;
  const record: Record<string, unknown> = {};
  for (const { column, field, kind } of plan) {
    const value = values[column];
    if (kind === 'tags') record[field] = typeof value === 'string' ? value.split(',') : [];
    else if (kind === 'flag') record[field] = value === 1;
    else record[field] = value;
  }
  return record;
}

export function mapRow<R extends object = Row>(row: R): MappedRow<R> {
  return mapWithPlan(row, columnPlan(row)) as MappedRow<R>;
}

/**
 * Records of the rows the data layer holds for reuse (those come frozen): a row that a reload
 * hands out again maps to the record it mapped to before, so a reload of a large list only maps
 * what changed, and views can tell unchanged records by identity.
 */
const recordsOfHeldRows = new WeakMap<object, Record<string, unknown>>();

function frozenRecord(row: object, plan: readonly ColumnPlan[]): Record<string, unknown> {
  const record = mapWithPlan(row, plan);
  for (const value of Object.values(record)) if (Array.isArray(value)) Object.freeze(value);
  return Object.freeze(record);
}

/** Every row of one statement has the same columns, so one plan serves them all. */
export function mapRows<R extends object = Row>(rows: readonly R[]): MappedRow<R>[] {
  const [first] = rows;
  if (!first) return [];
  const plan = columnPlan(first);
  return rows.map((row) => {
    if (!Object.isFrozen(row)) return mapWithPlan(row, plan) as MappedRow<R>;
    let record = recordsOfHeldRows.get(row);
    if (!record) {
      record = frozenRecord(row, plan);
      recordsOfHeldRows.set(row, record);
    }
    return record as MappedRow<R>;
  });
}
