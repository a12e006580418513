import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  COLOR_PALETTE,
  getDatabase,
  initDatabase,
  openDatabase,
  recordColor,
  setEntityTags,
  TAG_JOIN_TABLES,
} from '../data';
import { deleteTag, ensureTag, listTags, renameTag } from './tagRepository';
import { suggestTags } from './tagSuggestions';

const T0 = Date.UTC(2025, 2, 5, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:notes-tags.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(T0);
  const db = getDatabase();
  for (const table of ['tags', 'notes', ...TAG_JOIN_TABLES.map((join) => join.table)]) {
    await db.execute(`DELETE FROM ${table}`);
  }
});

afterEach(() => {
  vi.useRealTimers();
});

async function tagRow(id: string) {
  const [row] = await getDatabase().select(
    'SELECT name, color, updated_at, deleted_at FROM tags WHERE id = $1',
    [id],
  );
  return row;
}

describe('ensureTag', () => {
  it('colours the first ten tags in palette order and starts over with the eleventh', async () => {
    const colors = [];
    for (let i = 1; i <= 11; i++) {
      const id = await ensureTag(`Тег ${i}`);
      colors.push((await tagRow(id))?.color);
    }
    expect(colors).toEqual([...COLOR_PALETTE, COLOR_PALETTE[0]]);
  });

  it('counts an uncoloured tag under the colour derived from its id', async () => {
    const id = ['a', 'b', 'c', 'd', 'e', 'f', 'g'].find(
      (candidate) => recordColor({ id: candidate, color: null }) === COLOR_PALETTE[0],
    );
    await getDatabase().execute(
      "INSERT INTO tags (id, name, color, created_at, updated_at) VALUES ($1, 'без цвета', NULL, 1, 1)",
      [id ?? ''],
    );
    expect((await tagRow(await ensureTag('новый')))?.color).toBe(COLOR_PALETTE[1]);
  });

  it('finds a live tag whatever the case and blanks, and never a deleted one', async () => {
    const work = await ensureTag('  Работа ');
    expect(await tagRow(work)).toMatchObject({ name: 'Работа' });
    expect(await ensureTag('РАБОТА')).toBe(work);

    await deleteTag(work);
    const revived = await ensureTag('работа');
    expect(revived).not.toBe(work);
    expect((await listTags()).map((tag) => tag.id)).toEqual([revived]);
  });

  it('leaves two tags of one name after a rename and creates no third', async () => {
    const home = await ensureTag('Дом');
    const work = await ensureTag('Работа');
    await renameTag(home, 'работа');
    const tags = await listTags();
    expect(tags.map((tag) => tag.id).toSorted()).toEqual([home, work].toSorted());
    expect(await ensureTag('Работа')).toBe(tags[0]?.id);
    expect(await listTags()).toHaveLength(2);
  });
});

describe('listTags', () => {
  it('sorts by name as a reader would, digits as numbers and case ignored', async () => {
    for (const name of ['тег 10', 'Ёлка', 'Тег 2', 'альфа']) await ensureTag(name);
    expect((await listTags()).map((tag) => tag.name)).toEqual(['альфа', 'Ёлка', 'Тег 2', 'тег 10']);
  });
});

describe('tag picker on stored tags', () => {
  it('offers the existing tag for "#Работа" and no entry to create it', async () => {
    const work = await ensureTag('работа');
    await ensureTag('Дом');
    const offered = suggestTags(await listTags(), [], '#Работа');
    expect(offered.map((entry) => (entry.kind === 'tag' ? entry.tag.id : entry.kind))).toEqual([work]);
  });
});

describe('deleteTag', () => {
  it('takes the tag off every kind of record at one time and leaves the records and other tags alone', async () => {
    const gone = await ensureTag('Удаляемый');
    const kept = await ensureTag('Остаётся');
    await getDatabase().execute(
      "INSERT INTO notes (id, title, created_at, updated_at) VALUES ('n1', 'Заметка', $1, $1)",
      [T0],
    );
    for (const { table } of TAG_JOIN_TABLES) await setEntityTags(table, 'r1', [gone, kept]);

    vi.setSystemTime(T0 + 500);
    await deleteTag(gone);

    for (const { table, recordColumn } of TAG_JOIN_TABLES) {
      const rows = await getDatabase().select(
        `SELECT tag_id, updated_at, deleted_at FROM ${table} WHERE ${recordColumn} = 'r1' ORDER BY tag_id = $1`,
        [kept],
      );
      expect(rows, table).toEqual([
        { tag_id: gone, updated_at: T0 + 500, deleted_at: T0 + 500 },
        { tag_id: kept, updated_at: T0, deleted_at: null },
      ]);
    }
    expect(await tagRow(gone)).toEqual({
      name: 'Удаляемый',
      color: COLOR_PALETTE[0],
      updated_at: T0 + 500,
      deleted_at: T0 + 500,
    });
    expect(await getDatabase().select("SELECT updated_at FROM notes WHERE id = 'n1'")).toEqual([
      { updated_at: T0 },
    ]);
    expect((await listTags()).map((tag) => tag.id)).toEqual([kept]);
  });
});

describe('tagging a note again', () => {
  it('revives the join row the tag had before', async () => {
    const work = await ensureTag('Работа');
    await setEntityTags('note_tags', 'n1', [work]);
    vi.setSystemTime(T0 + 1);
    await setEntityTags('note_tags', 'n1', []);
    vi.setSystemTime(T0 + 2);
    await setEntityTags('note_tags', 'n1', [await ensureTag('работа')]);

    expect(
      await getDatabase().select('SELECT tag_id, created_at, updated_at, deleted_at FROM note_tags'),
    ).toEqual([{ tag_id: work, created_at: T0, updated_at: T0 + 2, deleted_at: null }]);
  });
});
