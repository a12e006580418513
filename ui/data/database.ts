import { runMigrations } from './migrations';
import type { MappedRow } from './rowMapping';
import { SqlBridgeClient, type ClientOptions, type Row, type SqlValue } from './sqlBridgeClient';

/** The one handle all data access goes through. Placeholders are $1, $2, … bound by number. */
export interface Database {
  execute(query: string, values?: readonly SqlValue[]): Promise<{ rowsAffected: number }>;
  select<T extends object = Row>(query: string, values?: readonly SqlValue[]): Promise<T[]>;
  /** `select` with each row made into its interface record (see `mapRows`). */
  selectRecords<T extends object = Row>(query: string, values?: readonly SqlValue[]): Promise<MappedRow<T>[]>;
}

export type DatabaseFactory = () => Promise<Database>;

export const DATABASE_CONNECTION = 'sqlite:noctavo.db';

export async function openDatabase(connection: string, options: ClientOptions = {}): Promise<Database> {
  const client = await SqlBridgeClient.load(connection, options);
  return {
    async execute(query, values = []) {
      const { rowsAffected } = await client.execute(query, values);
      return { rowsAffected };
    },
    select: (query, values = []) => client.select(query, values),
    selectRecords: (query, values = []) => client.selectRecords(query, values),
  };
}

let shared: Database | undefined;

export async function initDatabase(
  open: DatabaseFactory = () => openDatabase(DATABASE_CONNECTION),
): Promise<Database> {
  if (shared) return shared;
  const db = await open();
  await runMigrations(db);
  shared = db;
  return db;
}

export function getDatabase(): Database {
  if (!shared) throw new Error('База данных не инициализирована: вызовите initDatabase()');
  return shared;
}

/** Test-only: forgets the shared handle so that a test can run start-up again. */
export function resetDatabaseForTests(): void {
  shared = undefined;
}
