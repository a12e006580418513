import { FREEZE_SHARED, fieldValue, recordPlan } from './rowMapping';
import type { Row } from './sqlBridgeClient';

/*
 * The page's side of reused results. The host may answer a select with the difference from the
 * last result of the same statement that the page holds: an entry of `rows` is then either a row
 * or a run {from, to} naming rows of that earlier result. Lists are reloaded whole after every
 * change, and almost all of a large list is what the page got last time; shipping megabytes of
 * unchanged rows into the web view costs many times what the query does. For the same reason a
 * row comes as the array of its values, the column names once for the whole reply; a whole result
 * of many rows comes as one list of values a column, which the page parses faster still.
 */

/** Rows from..to-1 of the result the page holds under the reply's `base`. */
export interface HeldRun {
  from: number;
  to: number;
}

/** A select reply sent with `reuse`. */
export interface ReusableReply {
  /** Present when the host kept this result; the page keeps it too and names it next time. */
  token?: string;
  /** The token of the page's result that runs refer to. */
  base?: string;
  columns: string[];
  /**
   * By column, the distinct texts of a column whose values repeat, or null: a row's value in such
   * a column is the place of its text in the list (or null).
   */
  texts?: (string[] | null)[];
  /** Each row's values in the order of `columns`, or a run of held rows; or else `byColumn`. */
  rows?: (unknown[] | HeldRun)[];
  /** A whole result by column: each column's values in row order, in the order of `columns`. */
  byColumn?: unknown[][];
}

interface HeldResult {
  token: string;
  /** Handed out again by later replies: read-only (frozen while developing). */
  rows: readonly Row[];
}

/** Statements whose last large result is kept; the host keeps as many. */
const HELD_RESULTS = 4;

/** The last large result of each of a few statements, for one database connection. */
export class HeldResults {
  private readonly held = new Map<string, HeldResult>();

  /** Drops every held result, so the next reply of each statement comes whole. */
  clear(): void {
    this.held.clear();
  }

  /** The result held for the statement `key`, whose token goes out as `reuse`; none at first. */
  baseFor(key: string): HeldResult | undefined {
    return this.held.get(key);
  }

  /**
   * The rows of `reply`, rebuilt against `base` (what the page held when it sent the request:
   * a later reply may have replaced it since). Keeps the result when the host did. As `records`,
   * each row is made into its interface record at once (see `mapRows`): a list of 20,000 notes
   * then builds one object per row, not two, and keeps no table from rows to records.
   */
  accept(key: string, reply: ReusableReply, base: HeldResult | undefined, records = false): Row[] {
    const rows = rebuild(reply, base, records);
    this.held.delete(key);
    if (reply.token !== undefined) {
      // A copy: the caller gets `rows` and may sort it in place, which must not move what later
      // replies refer to by position.
      this.held.set(key, { token: reply.token, rows: rows.slice() });
      const oldest = this.held.keys().next();
      if (this.held.size > HELD_RESULTS && !oldest.done) this.held.delete(oldest.value);
    }
    return rows;
  }
}

/** Rows looked at before a column whose texts have all differed stops being interned. */
const INTERN_PROBE_ROWS = 64;

/**
 * One text object per distinct value of a column, where values repeat: a list of notes names the
 * same few folders and tag sets thousands of times, and each parsed copy would be held apart for
 * as long as the list is. Columns of unique values (ids, titles) are let go after a look.
 */
class ColumnInterner {
  private readonly seen = new Map<string, string>();
  private looked = 0;
  private repeating = true;

  intern(value: unknown): unknown {
    if (!this.repeating || typeof value !== 'string') return value;
    // Every text counts towards the look, repeats too: only a column whose first texts all
    // differ is let go, not one that merely has many values.
    this.looked++;
    const known = this.seen.get(value);
    if (known !== undefined) return known;
    this.seen.set(value, value);
    if (this.looked === INTERN_PROBE_ROWS && this.seen.size === INTERN_PROBE_ROWS) {
      this.repeating = false;
      this.seen.clear();
    }
    return value;
  }
}

function deepFreeze(row: Row): void {
  for (const value of Object.values(row)) if (Array.isArray(value)) Object.freeze(value);
  Object.freeze(row);
}

type Decoder = (value: unknown) => unknown;

/** Reads a column sent as places in its list of distinct texts. */
function sharedTextDecoder(texts: readonly string[], asField: Decoder): Decoder {
  // Made once per text, not once per row: a tag set named by a thousand notes is one list.
  const fields = new Map<number, unknown>();
  return (value) => {
    if (typeof value !== 'number' || texts[value] === undefined) {
      if (value === null) return asField(null);
      throw new Error(`the host named text ${JSON.stringify(value)} of ${String(texts.length)}`);
    }
    let field = fields.get(value);
    if (field === undefined) {
      field = asField(texts[value]);
      fields.set(value, field);
    }
    return field;
  };
}

function rebuild(reply: ReusableReply, base: HeldResult | undefined, records: boolean): Row[] {
  const usesBase = reply.base !== undefined;
  if (usesBase && reply.base !== base?.token) {
    throw new Error(`the host answered against result ${String(reply.base)}, which the page does not hold`);
  }
  const source = base?.rows ?? [];
  const { columns } = reply;
  const plan = records ? recordPlan(columns) : undefined;
  const names = plan ? plan.map(({ field }) => field) : columns;
  const decoders = columns.map((_, column): Decoder => {
    const kind = plan?.[column]?.kind;
    const asField: Decoder = kind === undefined ? (value) => value : (value) => fieldValue(kind, value);
    const texts = reply.texts?.[column];
    if (texts) return sharedTextDecoder(texts, asField);
    // Each tag id is one text however many rows name it (see splitTagIds): nothing to intern.
    if (kind === 'tags') return asField;
    const interner = new ColumnInterner();
    return (value) => asField(interner.intern(value));
  });
  const makeRow = (values: readonly unknown[]): Row => {
    const row: Row = {};
    for (let column = 0; column < columns.length; column++) {
      row[names[column] as string] = (decoders[column] as Decoder)(values[column]);
    }
    // A kept row may be handed out again by later replies: frozen once, as it is made.
    if (FREEZE_SHARED && reply.token !== undefined) deepFreeze(row);
    return row;
  };
  if (reply.byColumn) {
    if (usesBase) throw new Error('the host sent a difference by column');
    return rowsByColumn(reply.byColumn, columns.length, makeRow);
  }
  // An empty result still comes with its (empty) rows: without either form the reply is broken,
  // and reading it as no rows would empty a list.
  if (!reply.rows) throw new Error('the host sent neither rows nor columns');
  const rows: Row[] = [];
  for (const entry of reply.rows) {
    if (Array.isArray(entry)) {
      rows.push(makeRow(entry));
      continue;
    }
    const { from, to } = entry;
    if (!usesBase || !(from >= 0 && from <= to && to <= source.length)) {
      throw new Error(`the host referred to rows ${String(from)}–${String(to)} the page does not hold`);
    }
    for (let i = from; i < to; i++) rows.push(source[i] as Row);
  }
  return rows;
}

function rowsByColumn(
  byColumn: readonly (readonly unknown[])[],
  columnCount: number,
  makeRow: (values: readonly unknown[]) => Row,
): Row[] {
  const count = byColumn[0]?.length ?? 0;
  if (byColumn.length !== columnCount || byColumn.some((values) => values.length !== count)) {
    throw new Error(`the host sent columns that do not make ${String(count)} rows of ${String(columnCount)}`);
  }
  const rows: Row[] = [];
  // One list of a row's values, reused: the row is made from it at once.
  const values: unknown[] = new Array<unknown>(columnCount);
  for (let i = 0; i < count; i++) {
    for (let column = 0; column < columnCount; column++) values[column] = (byColumn[column] as unknown[])[i];
    rows.push(makeRow(values));
  }
  return rows;
}
