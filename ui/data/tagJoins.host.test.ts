import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  clearEntityTags,
  getDatabase,
  initDatabase,
  mapRow,
  mapRows,
  openDatabase,
  setEntityTags,
  TAG_JOIN_TABLES,
} from './index';

const T0 = Date.UTC(2025, 2, 5, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:records-tags.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  for (const { table } of TAG_JOIN_TABLES) await getDatabase().execute(`DELETE FROM ${table}`);
});

afterEach(() => {
  vi.useRealTimers();
});

async function noteTagRows() {
  const rows = await getDatabase().select<{
    note_id: string;
    tag_id: string;
    created_at: number;
    updated_at: number;
    deleted_at: number | null;
  }>('SELECT * FROM note_tags ORDER BY note_id, tag_id');
  return mapRows(rows);
}

function row(noteId: string, tagId: string, createdAt: number, updatedAt: number, deletedAt: number | null) {
  return { noteId, tagId, createdAt, updatedAt, deletedAt };
}

async function setNoteTagsAt(at: number, noteId: string, tagIds: string[]) {
  vi.setSystemTime(at);
  await setEntityTags('note_tags', noteId, tagIds);
}

describe('setEntityTags', () => {
  it('adds, keeps, soft-deletes and revives join rows of one record only', async () => {
    await setNoteTagsAt(T0, 'other', ['t1']);
    await setNoteTagsAt(T0 + 1, 'n', ['t1', 't2']);
    expect(await noteTagRows()).toEqual([
      row('n', 't1', T0 + 1, T0 + 1, null),
      row('n', 't2', T0 + 1, T0 + 1, null),
      row('other', 't1', T0, T0, null),
    ]);

    // The same set in another order changes nothing, not even updated_at.
    await setNoteTagsAt(T0 + 2, 'n', ['t2', 't1']);
    expect(await noteTagRows()).toEqual([
      row('n', 't1', T0 + 1, T0 + 1, null),
      row('n', 't2', T0 + 1, T0 + 1, null),
      row('other', 't1', T0, T0, null),
    ]);

    await setNoteTagsAt(T0 + 3, 'n', ['t2', 't3']);
    expect(await noteTagRows()).toEqual([
      row('n', 't1', T0 + 1, T0 + 3, T0 + 3),
      row('n', 't2', T0 + 1, T0 + 1, null),
      row('n', 't3', T0 + 3, T0 + 3, null),
      row('other', 't1', T0, T0, null),
    ]);

    await setNoteTagsAt(T0 + 4, 'n', ['t1', 't3']);
    expect(await noteTagRows()).toEqual([
      row('n', 't1', T0 + 1, T0 + 4, null),
      row('n', 't2', T0 + 1, T0 + 4, T0 + 4),
      row('n', 't3', T0 + 3, T0 + 3, null),
      row('other', 't1', T0, T0, null),
    ]);

    await setNoteTagsAt(T0 + 5, 'n', []);
    expect(await noteTagRows()).toEqual([
      row('n', 't1', T0 + 1, T0 + 5, T0 + 5),
      row('n', 't2', T0 + 1, T0 + 4, T0 + 4),
      row('n', 't3', T0 + 3, T0 + 5, T0 + 5),
      row('other', 't1', T0, T0, null),
    ]);
  });

  it('gives a list query the live tag ids as tagIds', async () => {
    await getDatabase().execute(
      "INSERT INTO notes (id, title, created_at, updated_at) VALUES ('tagged', 'С метками', 1, 1), ('bare', 'Без меток', 1, 1)",
    );
    await setNoteTagsAt(T0, 'tagged', ['t1', 't2', 't3']);
    await setNoteTagsAt(T0 + 1, 'tagged', ['t3', 't1']);
    await setNoteTagsAt(T0 + 1, 'bare', ['t1']);
    await setNoteTagsAt(T0 + 2, 'bare', []);

    const notes = await getDatabase().select<{ id: string; tag_ids: string | null }>(
      `SELECT n.id, (SELECT group_concat(nt.tag_id) FROM note_tags nt
         WHERE nt.note_id = n.id AND nt.deleted_at IS NULL) AS tag_ids
       FROM notes n WHERE n.id IN ('tagged', 'bare') ORDER BY n.id`,
    );
    const [bare, tagged] = notes.map((note) => mapRow(note));
    expect(bare).toEqual({ id: 'bare', tagIds: [] });
    expect(tagged?.tagIds.toSorted()).toEqual(['t1', 't3']);
  });
});

describe.each(TAG_JOIN_TABLES)('$table', ({ table, recordColumn }) => {
  async function rows() {
    return getDatabase().select(
      `SELECT ${recordColumn} AS record, tag_id, updated_at, deleted_at FROM ${table} ORDER BY record, tag_id`,
    );
  }

  it(`keeps tags by ${recordColumn} and clears them at the given time`, async () => {
    vi.setSystemTime(T0);
    await setEntityTags(table, 'r1', ['t1', 't2']);
    await setEntityTags(table, 'r2', ['t1']);
    await setEntityTags(table, 'r1', ['t1']);

    vi.setSystemTime(T0 + 100);
    await clearEntityTags(table, 'r1', T0 + 7);
    await clearEntityTags(table, 'r2');

    expect(await rows()).toEqual([
      { record: 'r1', tag_id: 't1', updated_at: T0 + 7, deleted_at: T0 + 7 },
      { record: 'r1', tag_id: 't2', updated_at: T0, deleted_at: T0 },
      { record: 'r2', tag_id: 't1', updated_at: T0 + 100, deleted_at: T0 + 100 },
    ]);
  });
});
