import { invokeHost } from './invokeHost';

/** What a placeholder may be bound to; booleans are passed as 0 or 1. */
export type SqlValue = string | number | null;

export type Row = Record<string, unknown>;

export interface ExecuteResult {
  rowsAffected: number;
  lastInsertId: number;
}

export class SqlBridgeClient {
  private constructor(readonly connection: string) {}

  /** Opens a database by its connection text, e.g. "sqlite:noctavo.db". */
  static async load(db: string): Promise<SqlBridgeClient> {
    return new SqlBridgeClient(await invokeHost<string>('plugin:sql|load', { db }));
  }

  async execute(query: string, values: readonly SqlValue[] = []): Promise<ExecuteResult> {
    const [rowsAffected, lastInsertId] = await invokeHost<[number, number]>('plugin:sql|execute', {
      db: this.connection,
      query,
      values,
    });
    return { rowsAffected, lastInsertId };
  }

  async select<T extends object = Row>(query: string, values: readonly SqlValue[] = []): Promise<T[]> {
    return invokeHost<T[]>('plugin:sql|select', { db: this.connection, query, values });
  }
}
