import { beforeAll, describe, expect, it } from 'vitest';
import { getAppVersion, initDatabase, openDatabase, SqlBridgeClient, type Database } from './index';
import { invokeHost } from './invokeHost';

let db: Database;

beforeAll(async () => {
  db = await initDatabase(() => openDatabase('sqlite:bridge.db'));
});

describe('placeholders', () => {
  it('bind by their number, wherever and however often they appear', async () => {
    expect(await db.select('SELECT $2 AS second, $1 AS first, $2 || $1 AS joined', ['a', 'b'])).toEqual([
      { second: 'b', first: 'a', joined: 'ba' },
    ]);

    await db.execute(
      'INSERT INTO tags (id, name, color, created_at, updated_at, deleted_at) VALUES ($1, $2, $3, $4, $4, $4)',
      ['t1', 'Работа', null, 1_700_000_000_123],
    );
    expect(await db.select('SELECT * FROM tags WHERE id = $1', ['t1'])).toEqual([
      {
        id: 't1',
        name: 'Работа',
        color: null,
        created_at: 1_700_000_000_123,
        updated_at: 1_700_000_000_123,
        deleted_at: 1_700_000_000_123,
      },
    ]);
  });

  it('bring back each storage class as its JSON kind', async () => {
    const [row] = await db.select(
      'SELECT $1 AS i, $2 AS r, $3 AS t, $4 AS n, typeof($1) AS ti, typeof($2) AS tr',
      [42, 2.5, 'текст', null],
    );
    expect(row).toEqual({ i: 42, r: 2.5, t: 'текст', n: null, ti: 'integer', tr: 'real' });
  });
});

describe('execute results', () => {
  it('the handle reports only rowsAffected; the client also the last row id', async () => {
    await db.execute(
      "INSERT INTO folders (id, name, created_at, updated_at) VALUES ('f1', 'A', 1, 1), ('f2', 'B', 1, 1)",
    );
    expect(await db.execute('UPDATE folders SET name = $1 WHERE id IN ($2, $3)', ['C', 'f1', 'f2'])).toEqual({
      rowsAffected: 2,
    });

    const client = await SqlBridgeClient.load('sqlite:bridge.db');
    const result = await client.execute(
      "INSERT INTO folders (id, name, created_at, updated_at) VALUES ('f3', 'D', 1, 1)",
    );
    const [inserted] = await client.select<{ rowid: number }>("SELECT rowid FROM folders WHERE id = 'f3'");
    expect(result).toEqual({ rowsAffected: 1, lastInsertId: inserted?.rowid });
  });
});

describe('full-text index', () => {
  const searchRow = (id: string) =>
    db.select('SELECT rowid, * FROM search_index WHERE entity_id = $1 ORDER BY rowid', [id]);
  const matching = (query: string) =>
    db.select<{ entity_type: string; entity_id: string }>(
      'SELECT entity_type, entity_id FROM search_index WHERE search_index MATCH $1 ORDER BY entity_id',
      [query],
    );

  it('finds a new note by its title at once and keeps its row when only the pin changes', async () => {
    await db.execute(
      'INSERT INTO notes (id, title, content, created_at, updated_at) VALUES ($1, $2, $3, $4, $4)',
      ['note-1', 'Квартальный отчёт', 'Сдать в пятницу', 1000],
    );
    expect(await matching('title:квартальный')).toEqual([{ entity_type: 'note', entity_id: 'note-1' }]);
    // A later row makes a re-insert of note-1 land on a new rowid instead of reusing its old one.
    await db.execute(
      "INSERT INTO notes (id, title, content, created_at, updated_at) VALUES ('note-later', 'Другое', '', 1, 1)",
    );
    const indexed = await searchRow('note-1');
    expect(indexed).toHaveLength(1);

    await db.execute('UPDATE notes SET is_pinned = 1, updated_at = 2000 WHERE id = $1', ['note-1']);
    expect(await searchRow('note-1')).toEqual(indexed);

    await db.execute('UPDATE notes SET title = $1 WHERE id = $2', ['Годовой отчёт', 'note-1']);
    const replaced = await searchRow('note-1');
    expect(replaced).toHaveLength(1);
    expect(replaced[0]).not.toEqual(indexed[0]);
    expect(await matching('квартальный')).toEqual([]);
    expect(await matching('годовой')).toEqual([{ entity_type: 'note', entity_id: 'note-1' }]);
  });

  it('indexes events by title and description and follows their edits', async () => {
    await db.execute(
      `INSERT INTO events (id, kind, title, description, start_date, end_date, created_at, updated_at)
       VALUES ($1, 'meeting', $2, $3, '2025-03-05', '2025-03-05', 1, 1)`,
      ['event-1', 'Планёрка', 'обсудить бюджет'],
    );
    expect(await matching('бюджет')).toEqual([{ entity_type: 'event', entity_id: 'event-1' }]);
    await db.execute(
      `INSERT INTO events (id, kind, title, start_date, end_date, created_at, updated_at)
       VALUES ('event-later', 'task', 'Другое', '2025-03-06', '2025-03-06', 1, 1)`,
    );
    const indexed = await searchRow('event-1');

    await db.execute("UPDATE events SET is_done = 1, color = '#8e4ec6' WHERE id = $1", ['event-1']);
    expect(await searchRow('event-1')).toEqual(indexed);

    await db.execute('UPDATE events SET description = $1 WHERE id = $2', ['обсудить отпуск', 'event-1']);
    expect(await matching('бюджет')).toEqual([]);
    expect(await matching('отпуск')).toEqual([{ entity_type: 'event', entity_id: 'event-1' }]);
  });

  it('folds case and diacritics of the query and the text alike', async () => {
    await db.execute(
      'INSERT INTO notes (id, title, content, created_at, updated_at) VALUES ($1, $2, $3, 1, 1)',
      ['note-2', 'Crème brûlée', 'РЕЦЕПТ десерта из Phở Hà Nội'],
    );
    expect(await matching('creme AND BRULEE AND рецепт AND pho AND noi')).toEqual([
      { entity_type: 'note', entity_id: 'note-2' },
    ]);
  });
});

describe('large results', () => {
  it('come back equal to a plain select after changes, whatever the host could reuse', async () => {
    await db.execute('CREATE TABLE big (id INTEGER PRIMARY KEY, body TEXT)');
    const body = 'текст '.repeat(100);
    for (let i = 0; i < 300; i += 100) {
      const batch = Array.from({ length: 100 }, (_, k) => `${body}${String(i + k)}`);
      await db.execute(
        `INSERT INTO big (body) VALUES ${batch.map((_, k) => `($${String(k + 1)})`).join(', ')}`,
        batch,
      );
    }
    const plain = await openDatabase('sqlite:bridge.db', { reuseResults: false });
    const changes = [
      '',
      "UPDATE big SET body = 'другой' WHERE id = 150",
      'DELETE FROM big WHERE id = 1',
      "INSERT INTO big (body) VALUES ('последний')",
    ];
    for (const change of changes) {
      if (change) await db.execute(change);
      const reused = await db.select('SELECT id, body FROM big');
      expect(reused).toEqual(await plain.select('SELECT id, body FROM big'));
    }
    await db.execute('DROP TABLE big');
  });
});

describe('host errors', () => {
  it('reject with the host text of a failed statement', async () => {
    const failure = db.execute('INSERT INTO no_such_table VALUES (1)');
    await expect(failure).rejects.toThrow(/no_such_table/);
  });

  it('reject with the host text for a connection that was never loaded', async () => {
    const failure = invokeHost('plugin:sql|select', {
      db: 'sqlite:never-loaded.db',
      query: 'SELECT 1',
      values: [],
    });
    await expect(failure).rejects.toThrow('database sqlite:never-loaded.db not loaded');
  });

  it('report the application version', async () => {
    expect(await getAppVersion()).toMatch(/^\d+\.\d+\.\d+/);
  });
});
