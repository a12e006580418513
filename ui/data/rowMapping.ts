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

function camelCase(column: string): string {
  return column.replace(/_([a-z0-9])/g, (_, letter: string) => letter.toUpperCase());
}

function mapValue(column: string, value: unknown): unknown {
  if (column === TAG_IDS_COLUMN) return typeof value === 'string' ? value.split(',') : [];
  // Anything but exactly 1 is false, so a stray NULL or 2 never reads as set.
  if (column.startsWith('is_')) return value === 1;
  return value;
}

export function mapRow<R extends object = Row>(row: R): MappedRow<R> {
  const record: Record<string, unknown> = {};
  for (const [column, value] of Object.entries(row)) {
    record[camelCase(column)] = mapValue(column, value);
  }
  return record as MappedRow<R>;
}

export function mapRows<R extends object = Row>(rows: readonly R[]): MappedRow<R>[] {
  return rows.map((row) => mapRow(row));
}
