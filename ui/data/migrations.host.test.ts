import { afterEach, describe, expect, it } from 'vitest';
import { expectedSchemaObjects, SCHEMA_OBJECTS_QUERY, SCHEMA_TABLES } from '../testing/schema';
import {
  getDatabase,
  initDatabase,
  MIGRATIONS,
  openDatabase,
  resetDatabaseForTests,
  type Database,
} from './index';
import { swapsSearchIndex } from './migrations';

const UUID_V7 = /^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const MIGRATION_STATEMENTS = new Set(MIGRATIONS.flatMap((m) => m.statements));
const ALL_VERSIONS = MIGRATIONS.map((m) => m.version);
/** A version a newer build recorded, which this one does not know. */
const UNKNOWN_VERSION = 999;

/** Records every statement run through the handle; can fail one statement as a crash would. */
function recording(db: Database, failOn?: string) {
  const executed: string[] = [];
  const handle: Database = {
    async execute(query, values) {
      if (query === failOn) throw new Error('simulated crash');
      executed.push(query);
      return db.execute(query, values);
    },
    select: (query, values) => db.select(query, values),
    selectRecords: (query, values) => db.selectRecords(query, values),
  };
  return { executed, handle };
}

async function appliedVersions(db: Database) {
  return db.select<{ version: number; applied_at: number }>(
    'SELECT version, applied_at FROM schema_migrations ORDER BY version',
  );
}

async function deviceIds(db: Database) {
  return db.select<{ key: string; value: string }>('SELECT key, value FROM meta');
}

async function expectFullSchema(db: Database) {
  expect(await db.select(SCHEMA_OBJECTS_QUERY)).toEqual(expectedSchemaObjects());
  for (const [table, columns] of Object.entries(SCHEMA_TABLES)) {
    const actual = await db.select<{ name: string }>('SELECT name FROM pragma_table_info($1)', [table]);
    expect(
      actual.map((c) => c.name),
      table,
    ).toEqual(columns);
  }
}

async function recordOnly(db: Database, versions: number[]) {
  await db.execute(
    'CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)',
  );
  for (const version of versions) {
    await db.execute('INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)', [version, 111]);
  }
}

afterEach(() => {
  resetDatabaseForTests();
});

describe('start-up migrations', () => {
  it('refuses getDatabase before initDatabase', () => {
    expect(() => getDatabase()).toThrow(
      new Error('База данных не инициализирована: вызовите initDatabase()'),
    );
  });

  it('migrates a new database in order, stores a device id, and leaves it alone on the next start', async () => {
    const raw = await openDatabase('sqlite:migrations-fresh.db');
    const first = recording(raw);
    const before = Date.now();

    const db = await initDatabase(() => Promise.resolve(first.handle));

    expect(getDatabase()).toBe(db);
    expect(first.executed.filter((q) => MIGRATION_STATEMENTS.has(q))).toEqual(
      MIGRATIONS.flatMap((m) => m.statements),
    );
    const versions = await appliedVersions(raw);
    expect(versions.map((v) => v.version)).toEqual(ALL_VERSIONS);
    for (const { applied_at } of versions) {
      expect(applied_at).toBeGreaterThanOrEqual(before);
      expect(applied_at).toBeLessThanOrEqual(Date.now());
    }
    const ids = await deviceIds(raw);
    expect(ids).toHaveLength(1);
    expect(ids[0]?.key).toBe('device_id');
    expect(ids[0]?.value).toMatch(UUID_V7);
    await expectFullSchema(raw);

    resetDatabaseForTests();
    const second = recording(await openDatabase('sqlite:migrations-fresh.db'));
    await initDatabase(() => Promise.resolve(second.handle));

    expect(second.executed, 'an up-to-date start only reads').toEqual([]);
    expect(await appliedVersions(raw)).toEqual(versions);
    expect(await deviceIds(raw)).toEqual(ids);
  });

  it('stores a device id on the next start when an up-to-date database has lost it', async () => {
    const db = await openDatabase('sqlite:migrations-no-device.db');
    await initDatabase(() => Promise.resolve(db));
    await db.execute("DELETE FROM meta WHERE key = 'device_id'");
    resetDatabaseForTests();

    const run = recording(db);
    await initDatabase(() => Promise.resolve(run.handle));

    expect(run.executed.filter((q) => MIGRATION_STATEMENTS.has(q))).toEqual([]);
    const ids = await deviceIds(db);
    expect(ids.map((row) => row.key)).toEqual(['device_id']);
    expect(ids[0]?.value).toMatch(UUID_V7);
  });

  it('returns the shared handle without opening again once initialised', async () => {
    const db = await initDatabase(() => openDatabase('sqlite:migrations-once.db'));
    const again = await initDatabase(() => Promise.reject(new Error('must not open twice')));
    expect(again).toBe(db);
  });

  it('applies only the versions missing from the record and keeps existing rows', async () => {
    const db = await openDatabase('sqlite:migrations-from-v1.db');
    await recordOnly(db, [1]);
    for (const statement of MIGRATIONS[0]?.statements ?? []) await db.execute(statement);
    await db.execute(
      "INSERT INTO notes (id, title, created_at, updated_at) VALUES ('n1', 'Старая заметка', 5, 5)",
    );

    const run = recording(db);
    await initDatabase(() => Promise.resolve(run.handle));

    expect(run.executed.filter((q) => MIGRATION_STATEMENTS.has(q))).toEqual(
      MIGRATIONS.slice(1).flatMap((m) => m.statements),
    );
    const versions = await appliedVersions(db);
    expect(versions.map((v) => v.version)).toEqual(ALL_VERSIONS);
    expect(versions[0]?.applied_at).toBe(111);
    expect(await db.select('SELECT id, title FROM notes')).toEqual([{ id: 'n1', title: 'Старая заметка' }]);
    await expectFullSchema(db);
  });

  it('runs a lower version missing from the record even when higher ones are recorded, and ignores unknown ones', async () => {
    const db = await openDatabase('sqlite:migrations-gaps.db');
    await recordOnly(db, [2, UNKNOWN_VERSION]);

    await initDatabase(() => Promise.resolve(db));

    expect((await appliedVersions(db)).map((v) => [v.version, v.applied_at === 111])).toEqual([
      ...ALL_VERSIONS.map((version) => [version, version === 2]),
      [UNKNOWN_VERSION, true],
    ]);
    const vaultTables = await db.select("SELECT name FROM sqlite_master WHERE name = 'vault'");
    expect(vaultTables, 'version 2 was recorded, so its statements did not run').toEqual([]);
  });

  it('runs a half-applied version again after a failure and completes it', async () => {
    const db = await openDatabase('sqlite:migrations-half.db');
    const failing = recording(db, MIGRATIONS[1]?.statements[3]);

    await expect(initDatabase(() => Promise.resolve(failing.handle))).rejects.toThrow('simulated crash');

    expect(() => getDatabase()).toThrow('База данных не инициализирована');
    expect((await appliedVersions(db)).map((v) => v.version)).toEqual([1]);
    expect(
      await db.select("SELECT name FROM sqlite_master WHERE name IN ('vault', 'credentials')"),
    ).toHaveLength(2);

    await initDatabase(() => Promise.resolve(db));

    expect((await appliedVersions(db)).map((v) => v.version)).toEqual(ALL_VERSIONS);
    await expectFullSchema(db);
  });
});

describe.each(MIGRATIONS.filter(swapsSearchIndex))('the rebuild of version $version, $name', (REBUILD) => {
  /** A database as the versions before the rebuild left it, with a note and an event in its index. */
  async function databaseBeforeRebuild(file: string): Promise<Database> {
    const db = await openDatabase(`sqlite:${file}`);
    const earlier = MIGRATIONS.filter((m) => m.version < REBUILD.version);
    await recordOnly(
      db,
      earlier.map((m) => m.version),
    );
    for (const statement of earlier.flatMap((m) => m.statements)) await db.execute(statement);
    await db.execute(
      "INSERT INTO events (id, kind, title, start_date, end_date, created_at, updated_at) VALUES ('e1', 'task', 'Планёрка отдела', '2026-01-05', '2026-01-05', 1, 1)",
    );
    await db.execute(
      "INSERT INTO notes (id, title, content, created_at, updated_at) VALUES ('n1', 'Планирование', 'бюджет отдела', 1, 1)",
    );
    return db;
  }

  async function indexRows(db: Database) {
    return db.select<{ entity_type: string; entity_id: string; below: number }>(
      'SELECT entity_type, entity_id, rowid < 0 AS below FROM search_index ORDER BY entity_id',
    );
  }

  // Every step, so that a crash anywhere in the swap leaves a database the next start completes.
  it.each(REBUILD.statements.map((statement, index) => [index, statement] as const))(
    'completes after a crash before step %i and keeps every entry, events below zero',
    async (index, statement) => {
      const db = await databaseBeforeRebuild(`search-rebuild-${String(REBUILD.version)}-${String(index)}.db`);
      await expect(initDatabase(() => Promise.resolve(recording(db, statement).handle))).rejects.toThrow(
        'simulated crash',
      );
      resetDatabaseForTests();

      await initDatabase(() => Promise.resolve(db));

      expect(await indexRows(db)).toEqual([
        { entity_type: 'event', entity_id: 'e1', below: 1 },
        { entity_type: 'note', entity_id: 'n1', below: 0 },
      ]);
      const [index_] = await db.select<{ sql: string }>(
        "SELECT sql FROM sqlite_master WHERE name = 'search_index'",
      );
      expect(index_?.sql).toContain("prefix = '1 2 3 4'");
      await expectFullSchema(db);
    },
  );
});

describe('the search index', () => {
  it('numbers new and changed entries by kind, also when only events were indexed', async () => {
    const db = await openDatabase('sqlite:search-numbering.db');
    await initDatabase(() => Promise.resolve(db));
    const insertEvent = (id: string) =>
      db.execute(
        "INSERT INTO events (id, kind, title, start_date, end_date, created_at, updated_at) VALUES ($1, 'task', 'Встреча', '2026-01-05', '2026-01-05', 1, 1)",
        [id],
      );
    await insertEvent('e1');
    await insertEvent('e2');
    await db.execute(
      "INSERT INTO notes (id, title, content, created_at, updated_at) VALUES ('n1', 'План', '', 1, 1)",
    );
    await db.execute("UPDATE events SET title = 'Встреча с отделом' WHERE id = 'e1'");
    await db.execute("UPDATE notes SET content = 'новый текст' WHERE id = 'n1'");
    await db.execute(
      "INSERT INTO notes (id, title, content, created_at, updated_at) VALUES ('n2', 'Ещё', '', 1, 1)",
    );

    expect(
      await db.select('SELECT rowid AS row, entity_id AS id, title FROM search_index ORDER BY rowid'),
    ).toEqual([
      { row: -3, id: 'e1', title: 'Встреча с отделом' },
      { row: -2, id: 'e2', title: 'Встреча' },
      { row: 1, id: 'n1', title: 'План' },
      { row: 2, id: 'n2', title: 'Ещё' },
    ]);
  });
});
