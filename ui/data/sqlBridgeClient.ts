import { invokeHost } from './invokeHost';
import { HeldResults, type ReusableReply } from './resultReuse';
import { mapRows, type MappedRow } from './rowMapping';

/** What a placeholder may be bound to; booleans are passed as 0 or 1. */
export type SqlValue = string | number | null;

export type Row = Record<string, unknown>;

export interface ExecuteResult {
  rowsAffected: number;
  lastInsertId: number;
}

export interface ClientOptions {
  /** Large results travel as differences from the last one of the same statement (default on). */
  reuseResults?: boolean;
}

export class SqlBridgeClient {
  private readonly held: HeldResults | undefined;

  private constructor(
    readonly connection: string,
    options: ClientOptions,
  ) {
    this.held = (options.reuseResults ?? true) ? new HeldResults() : undefined;
  }

  /** Opens a database by its connection text, e.g. "sqlite:noctavo.db". */
  static async load(db: string, options: ClientOptions = {}): Promise<SqlBridgeClient> {
    return new SqlBridgeClient(await invokeHost<string>('plugin:sql|load', { db }), options);
  }

  async execute(query: string, values: readonly SqlValue[] = []): Promise<ExecuteResult> {
    const [rowsAffected, lastInsertId] = await invokeHost<[number, number]>('plugin:sql|execute', {
      db: this.connection,
      query,
      values,
    });
    return { rowsAffected, lastInsertId };
  }

  /** Forgets the results held for reuse: the next select of each statement gets a whole reply. */
  forgetHeldResults(): void {
    this.held?.clear();
  }

  /** The rows of a query; treat them as read-only, since a later select may hand out the same objects. */
  async select<T extends object = Row>(query: string, values: readonly SqlValue[] = []): Promise<T[]> {
    if (!this.held) return invokeHost<T[]>('plugin:sql|select', { db: this.connection, query, values });
    return (await this.selectReusing(this.held, query, values, false)) as T[];
  }

  /**
   * The rows of a query as interface records, as `mapRows` makes them; for the largest lists,
   * whose rows are made into records as they are read. Read-only, as `select`'s rows are.
   */
  async selectRecords<T extends object = Row>(
    query: string,
    values: readonly SqlValue[] = [],
  ): Promise<MappedRow<T>[]> {
    if (!this.held) {
      return mapRows(await invokeHost<T[]>('plugin:sql|select', { db: this.connection, query, values }));
    }
    return (await this.selectReusing(this.held, query, values, true)) as MappedRow<T>[];
  }

  /** A select sent with the token of the result held for it, rebuilt against that result. */
  private async selectReusing(
    held: HeldResults,
    query: string,
    values: readonly SqlValue[],
    records: boolean,
  ): Promise<Row[]> {
    // Rows and records of one statement are held apart: a reply rebuilt against one is not the other.
    const key = JSON.stringify(records ? ['records', query, values] : [query, values]);
    const base = held.baseFor(key);
    const reply = await invokeHost<ReusableReply>('plugin:sql|select', {
      db: this.connection,
      query,
      values,
      reuse: base?.token ?? '',
    });
    return held.accept(key, reply, base, records);
  }
}
