import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  CARD_FIELD_COLUMNS,
  getDatabase,
  initDatabase,
  NOTE_FIELD_COLUMNS,
  openDatabase,
  updateFields,
  type CardPatch,
  type NotePatch,
} from './index';

const NOW = Date.UTC(2025, 2, 5, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:records-fields.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  const db = getDatabase();
  await db.execute('DELETE FROM notes');
  await db.execute('DELETE FROM kanban_cards');
  await db.execute(
    `INSERT INTO notes (id, folder_id, title, content, is_pinned, created_at, updated_at)
     VALUES ('n', 'f1', 'Старое', 'текст', 1, 1, 1), ('other', 'f1', 'Старое', 'текст', 1, 1, 1)`,
  );
  await db.execute(
    `INSERT INTO kanban_cards (id, board_id, column_id, title, description, due_date, is_done, created_at, updated_at)
     VALUES ('c', 'b', 'col', 'Карточка', 'описание', '2025-03-01', 0, 1, 1)`,
  );
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
});

const noteRow = async (id = 'n') =>
  (
    await getDatabase().select(
      'SELECT folder_id, title, content, is_pinned, updated_at FROM notes WHERE id = $1',
      [id],
    )
  )[0];
const cardRow = async () =>
  (
    await getDatabase().select('SELECT title, description, due_date, is_done, updated_at FROM kanban_cards')
  )[0];

const NOTE_BEFORE = { folder_id: 'f1', title: 'Старое', content: 'текст', is_pinned: 1, updated_at: 1 };
const CARD_BEFORE = {
  title: 'Карточка',
  description: 'описание',
  due_date: '2025-03-01',
  is_done: 0,
  updated_at: 1,
};

describe('updateFields', () => {
  it.each<[string, NotePatch, object]>([
    ['a false flag as 0', { title: 'Новое', isPinned: false }, { title: 'Новое', is_pinned: 0 }],
    [
      'null as NULL and skips undefined',
      { content: undefined, folderId: null, title: '' },
      { folder_id: null, title: '' },
    ],
    [
      'each value in its own column',
      { folderId: 'f2', content: 'ещё', title: 'Новое' },
      { folder_id: 'f2', content: 'ещё', title: 'Новое' },
    ],
  ])('writes a note patch with %s', async (_case, patch, changed) => {
    await updateFields('notes', NOTE_FIELD_COLUMNS, 'n', patch);

    expect(await noteRow()).toEqual({ ...NOTE_BEFORE, ...changed, updated_at: NOW });
    expect(await noteRow('other')).toEqual(NOTE_BEFORE);
  });

  it.each<[string, CardPatch, object]>([
    ['a due date cleared and the card done', { dueDate: null, isDone: true }, { due_date: null, is_done: 1 }],
    ['text fields', { description: '', title: 'Готово' }, { description: '', title: 'Готово' }],
  ])('writes a card patch with %s', async (_case, patch, changed) => {
    await updateFields('kanban_cards', CARD_FIELD_COLUMNS, 'c', patch);

    expect(await cardRow()).toEqual({ ...CARD_BEFORE, ...changed, updated_at: NOW });
  });

  it.each<[string, NotePatch]>([
    ['empty', {}],
    ['all undefined', { title: undefined, isPinned: undefined }],
    ['undefined beside keys outside the map', { title: undefined, ...{ id: 'zz', 'title = 1 --': 'x' } }],
  ])('runs no statement for a patch that is %s', async (_case, patch) => {
    const execute = vi.spyOn(getDatabase(), 'execute');

    await updateFields('notes', NOTE_FIELD_COLUMNS, 'n', patch);

    expect(execute).not.toHaveBeenCalled();
    expect(await noteRow()).toEqual(NOTE_BEFORE);
  });
});
