import { copyFileSync, existsSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  backupFileName,
  backupPath,
  makePreUpdateBackup,
  openDatabase,
  runMigrations,
  type Database,
} from './index';

const CONNECTION = 'sqlite:backups-test.db';

describe('pre-update backups against the host', () => {
  let db: Database;
  let folder: string;

  beforeAll(async () => {
    db = await openDatabase(CONNECTION);
    await runMigrations(db);
    folder = path.dirname(await backupPath('probe.db'));
  });

  afterAll(async () => {
    await db.execute('DELETE FROM meta WHERE key = $1', ['backup-test']);
  });

  it('keeps four older backups and the new one, and leaves other files alone', async () => {
    for (const name of readdirSync(folder)) {
      if (name.endsWith('.db')) rmSync(path.join(folder, name));
    }
    const older = [1, 2, 3, 4, 5, 6].map((day) => backupFileName('0.5.0', new Date(Date.UTC(2026, 0, day))));
    for (const name of older) writeFileSync(path.join(folder, name), 'old');
    writeFileSync(path.join(folder, 'notes.txt'), 'keep me');

    const made = await makePreUpdateBackup('0.5.0', db, new Date(Date.UTC(2026, 0, 7, 10, 15, 30, 123)));

    expect(path.basename(made)).toBe('2026-01-07T10-15-30-123Z_v0.5.0.db');
    expect(readdirSync(folder).sort()).toEqual([...older.slice(2), path.basename(made), 'notes.txt'].sort());
  });

  it('refuses names that are not plain .db file names', async () => {
    for (const name of ['../escape.db', 'sub/x.db', 'a\\b.db', 'C:x.db', 'backup.txt', '..']) {
      await expect(backupPath(name)).rejects.toThrow('Некорректное имя резервной копии');
    }
    expect(existsSync(path.join(folder, '..', 'escape.db'))).toBe(false);
  });

  it('writes a copy that opens with the same migrations and data', async () => {
    await db.execute('INSERT OR REPLACE INTO meta (key, value) VALUES ($1, $2)', [
      'backup-test',
      'до обновления',
    ]);
    const made = await makePreUpdateBackup('0.5.0', db);
    // A backup is restored by putting the file in place of the database by hand.
    copyFileSync(made, path.join(folder, '..', 'restored-backup.db'));
    const copy = await openDatabase('sqlite:restored-backup.db');
    const migrations = 'SELECT version, applied_at FROM schema_migrations ORDER BY version';
    const live = await db.select(migrations);
    expect(live.length).toBeGreaterThan(0);
    expect(await copy.select(migrations)).toEqual(live);
    expect(await copy.select('SELECT value FROM meta WHERE key = $1', ['backup-test'])).toEqual([
      { value: 'до обновления' },
    ]);
  });
});
