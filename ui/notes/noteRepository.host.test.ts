import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import {
  createNote,
  deleteNoteForever,
  emptyTrash,
  EXCERPT_LENGTH,
  findNoteIdByTitle,
  getNote,
  listBacklinks,
  listNoteExcerpts,
  listNotes,
  listTrashedNotes,
  setNoteTags,
  trashNote,
  updateNote,
} from './index';

const NOW = Date.UTC(2025, 2, 5, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:notes-notes.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  const db = getDatabase();
  for (const table of ['notes', 'note_tags', 'note_links', 'note_calendar_links', 'search_index']) {
    await db.execute(`DELETE FROM ${table}`);
  }
});

afterEach(() => {
  vi.useRealTimers();
});

/** Creates a note with a title and body, stamped at `at`. */
async function note(title: string, content = '', at = NOW): Promise<string> {
  vi.setSystemTime(at);
  const id = await createNote(null, title);
  if (content !== '') await updateNote(id, { content });
  vi.setSystemTime(NOW);
  return id;
}

async function linkTargets(id: string) {
  const rows = await getDatabase().select<{ target_title: string }>(
    'SELECT target_title FROM note_links WHERE source_note_id = $1 ORDER BY target_title',
    [id],
  );
  return rows.map((row) => row.target_title);
}

describe('note lists', () => {
  it('carry the live tag ids and no body, trashed notes newest first', async () => {
    const long = await note('Длинная', 'ж'.repeat(EXCERPT_LENGTH) + 'хвост');
    await setNoteTags(long, ['t1', 't2', 't3']);
    await setNoteTags(long, ['t1', 't3']);
    await updateNote(long, { isPinned: true });
    const first = await note('Первая');
    const second = await note('Вторая');
    const gone = await note('Удалённая');
    vi.setSystemTime(NOW + 1);
    await trashNote(first);
    vi.setSystemTime(NOW + 2);
    await trashNote(second);
    await deleteNoteForever(gone);

    const [summary, ...others] = await listNotes();
    expect(others).toEqual([]);
    expect({ ...summary, tagIds: summary?.tagIds.toSorted() }).toEqual({
      id: long,
      folderId: null,
      title: 'Длинная',
      isPinned: true,
      dailyDate: null,
      tagIds: ['t1', 't3'],
      createdAt: NOW,
      updatedAt: NOW,
      trashedAt: null,
    });
    expect((await listTrashedNotes()).map((n) => [n.id, n.trashedAt, n.tagIds])).toEqual([
      [second, NOW + 2, []],
      [first, NOW + 1, []],
    ]);
  });

  it('read indexes alone, never the notes or their tags', async () => {
    // Both lists run at every start and after every change; a table read there is one page per note.
    const db = getDatabase();
    const select = vi.spyOn(db, 'selectRecords');
    await listNotes();
    await listTrashedNotes();
    expect(select).toHaveBeenCalledTimes(2);
    for (const [query] of select.mock.calls) {
      const plan = await db.select<{ detail: string }>(`EXPLAIN QUERY PLAN ${query}`);
      const reads = plan.map(({ detail }) => detail).filter((detail) => /^(SCAN|SEARCH) /.test(detail));
      expect(reads).toHaveLength(2);
      for (const read of reads) expect(read).toContain('USING COVERING INDEX');
    }
    select.mockRestore();
  });
});

describe('listNoteExcerpts', () => {
  it('gives the first 400 characters with the time they belong to, in any number of statements', async () => {
    const long = await note('Длинная', 'ж'.repeat(EXCERPT_LENGTH) + 'хвост', NOW - 5);
    const empty = await note('Пустая', '', NOW - 3);
    const trashed = await note('В корзине', '**жирный** текст', NOW - 2);
    vi.setSystemTime(NOW);
    await trashNote(trashed);
    // More ids than one statement binds, the real ones on both sides of the boundary.
    const ids = Array.from({ length: 700 }, (_, i) => `нет-${String(i)}`);
    ids[0] = long;
    ids[499] = empty;
    ids[650] = trashed;

    const excerpts = await listNoteExcerpts(ids);

    expect(excerpts.toSorted((a, b) => a.updatedAt - b.updatedAt)).toEqual([
      { id: long, updatedAt: NOW - 5, excerpt: 'ж'.repeat(EXCERPT_LENGTH) },
      { id: empty, updatedAt: NOW - 3, excerpt: '' },
      { id: trashed, updatedAt: NOW, excerpt: '**жирный** текст' },
    ]);
    expect(await listNoteExcerpts([])).toEqual([]);
  });
});

describe('updateNote', () => {
  it('writes nothing for a patch whose every key is absent', async () => {
    const id = await note('Заметка', '[[Цель]]', NOW - 10);

    await updateNote(id, { title: undefined, content: undefined });

    expect((await getNote(id))?.updatedAt).toBe(NOW - 10);
    expect(await linkTargets(id)).toEqual(['цель']);
  });

  it('records one link row per normalised target and replaces them on the next body', async () => {
    const id = await note('Источник');

    await updateNote(id, { content: '[[ Alpha ]] and [[alpha]] and [[Альфа]]' });
    const first = await linkTargets(id);
    await updateNote(id, { content: 'now [[Beta]]', title: 'Новое' });
    const second = await linkTargets(id);
    await updateNote(id, { title: 'Только заголовок' });

    expect(first).toEqual(['alpha', 'альфа']);
    expect(second).toEqual(['beta']);
    expect(await linkTargets(id)).toEqual(['beta']);
  });
});

describe('findNoteIdByTitle', () => {
  it('matches titles by trimmed lower case, newest change first, skipping trashed and untitled notes', async () => {
    const older = await note('альфа', '', NOW - 20);
    const newer = await note('Альфа', '', NOW - 10);
    const trashed = await note('альфа', '', NOW);
    await trashNote(trashed);
    await note('', '', NOW);
    await note('   ', '', NOW);

    expect(await findNoteIdByTitle('  АЛЬФА  ')).toBe(newer);
    await updateNote(older, { isPinned: true });
    expect(await findNoteIdByTitle('альфа')).toBe(older);
    expect(await findNoteIdByTitle('')).toBeUndefined();
    expect(await findNoteIdByTitle('  ')).toBeUndefined();
    expect(await findNoteIdByTitle('альфа бета')).toBeUndefined();
  });
});

describe('deleting for ever', () => {
  async function searchRows() {
    return getDatabase().select('SELECT entity_id FROM search_index');
  }

  it('leaves a blank tombstone and clears tags, calendar links, own links and search with one time', async () => {
    const id = await note('Цель', 'see [[Other]]', NOW - 10);
    const linking = await note('Ссылка', '[[Цель]]', NOW - 10);
    await setNoteTags(id, ['t1']);
    const db = getDatabase();
    await db.execute(
      "INSERT INTO note_calendar_links (id, note_id, date, created_at, updated_at) VALUES ('c1', $1, '2025-03-05', 1, 1)",
      [id],
    );
    vi.setSystemTime(NOW + 5);

    await deleteNoteForever(id);

    const stamp = { deleted_at: NOW + 5, updated_at: NOW + 5 };
    expect(
      await db.select('SELECT title, content, deleted_at, updated_at FROM notes WHERE id = $1', [id]),
    ).toEqual([{ title: '', content: '', ...stamp }]);
    expect(await db.select('SELECT deleted_at, updated_at FROM note_tags')).toEqual([stamp]);
    expect(await db.select('SELECT deleted_at, updated_at FROM note_calendar_links')).toEqual([stamp]);
    expect(await linkTargets(id)).toEqual([]);
    expect(await linkTargets(linking)).toEqual(['цель']);
    expect(await searchRows()).toEqual([{ entity_id: linking }]);
    expect(await getNote(id)).toBeUndefined();
  });

  it('empties a trash of three into three blank tombstones with no search rows', async () => {
    const ids = [await note('Один', 'текст'), await note('Два', 'текст'), await note('Три', 'текст')];
    const kept = await note('Живая', 'текст');
    for (const id of ids) await trashNote(id);

    await emptyTrash();

    expect(
      await getDatabase().select(
        'SELECT id, title, content, deleted_at IS NOT NULL AS deleted FROM notes ORDER BY id',
      ),
    ).toEqual([
      ...ids.map((id) => ({ id, title: '', content: '', deleted: 1 })),
      { id: kept, title: 'Живая', content: 'текст', deleted: 0 },
    ]);
    expect(await searchRows()).toEqual([{ entity_id: kept }]);
    expect(await listTrashedNotes()).toEqual([]);
  });
});

describe('listBacklinks', () => {
  it('lists live notes linking to the title, most recently changed first, never the note itself', async () => {
    const target = await note('Project Plan', '[[project plan]]');
    const older = await note('Старая', 'see [[ Project Plan ]]', NOW - 20);
    const newer = await note('Новая', 'and [[PROJECT PLAN]]', NOW - 10);
    const trashed = await note('В корзине', '[[Project Plan]]');
    await trashNote(trashed);
    await note('Чужая', '[[Project]]');

    expect(await listBacklinks('  project plan ', target)).toEqual([
      { id: newer, title: 'Новая' },
      { id: older, title: 'Старая' },
    ]);
    expect(await listBacklinks('   ', target)).toEqual([]);
  });
});
