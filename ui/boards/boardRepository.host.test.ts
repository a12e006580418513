import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { clearKanbanTables, seedBoards, seedCards, seedColumns, seedTag } from '../testing/kanbanSeeds';
import {
  addCard,
  addColumn,
  createBoard,
  deleteBoard,
  deleteCard,
  deleteColumn,
  listBoards,
  listColumns,
  listDueCards,
  loadBoardData,
  moveCard,
  moveColumn,
  renameBoard,
  renameColumn,
  saveBoardData,
  setBoardTags,
  setCardTags,
  updateCard,
} from './index';

const NOW = Date.UTC(2025, 2, 5, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:boards-repository.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  await clearKanbanTables(getDatabase());
});

afterEach(() => {
  vi.useRealTimers();
});

const db = () => getDatabase();

describe('createBoard', () => {
  it('gives a kanban board its three columns 1024 apart, and the other kinds nothing', async () => {
    const kanban = await createBoard('kanban', 'Новая Kanban-доска');
    const drawing = await createBoard('drawing', 'Новый рисунок');
    const diagram = await createBoard('diagram', 'Новая схема');

    expect((await listColumns(kanban)).map((c) => [c.title, c.sortOrder])).toEqual([
      ['Нужно сделать', 0],
      ['В работе', 1024],
      ['Готово', 2048],
    ]);
    for (const id of [drawing, diagram]) {
      expect(await listColumns(id)).toEqual([]);
      expect(await loadBoardData(id)).toBe('');
    }
    // Made in one millisecond, the newest still comes first.
    expect((await listBoards()).map((b) => [b.id, b.kind, b.title, b.updatedAt])).toEqual([
      [diagram, 'diagram', 'Новая схема', NOW],
      [drawing, 'drawing', 'Новый рисунок', NOW],
      [kanban, 'kanban', 'Новая Kanban-доска', NOW],
    ]);
  });
});

describe('listBoards', () => {
  it('lists live boards, last changed first, with the ids of their live tags', async () => {
    await seedBoards(db(), [
      { id: 'old', at: 10 },
      { id: 'new', at: 30 },
      { id: 'gone', at: 40 },
    ]);
    await seedTag(db(), 't1');
    await seedTag(db(), 't2');
    await setBoardTags('old', ['t1', 't2']);
    await setBoardTags('old', ['t2']);
    await db().execute("UPDATE boards SET deleted_at = 50 WHERE id = 'gone'");

    expect((await listBoards()).map((b) => [b.id, b.tagIds])).toEqual([
      ['new', []],
      ['old', ['t2']],
    ]);
  });
});

describe('board data', () => {
  it('reads empty text for an unknown board and keeps a deleted board empty', async () => {
    await seedBoards(db(), [{ id: 'd', kind: 'drawing' }]);
    expect(await loadBoardData('nowhere')).toBe('');

    await saveBoardData('d', '{"elements":[]}');
    expect(await loadBoardData('d')).toBe('{"elements":[]}');

    await deleteBoard('d');
    // An editor flushing its last change after the delete must not fill the row again.
    await saveBoardData('d', '{"elements":[1]}');
    expect(await loadBoardData('d')).toBe('');
  });
});

describe('deleteBoard', () => {
  it('soft-deletes the board, its columns, its cards and every tag join with one time', async () => {
    await seedBoards(db(), [{ id: 'b', title: 'Ремонт' }, { id: 'other' }]);
    await seedColumns(db(), [
      { id: 'c1', boardId: 'b', sortOrder: 0 },
      { id: 'c2', boardId: 'b', sortOrder: 1024 },
      { id: 'oc', boardId: 'other', sortOrder: 0 },
    ]);
    await seedCards(db(), [
      { id: 'k1', boardId: 'b', columnId: 'c1', title: 'Обои', description: 'Серые', sortOrder: 0 },
      { id: 'k2', boardId: 'b', columnId: 'c2', title: 'Пол', sortOrder: 0, dueDate: '2025-03-06' },
      { id: 'ok', boardId: 'other', columnId: 'oc', sortOrder: 0, dueDate: '2025-03-06' },
    ]);
    await seedTag(db(), 't');
    await setCardTags('k1', ['t']);
    await setCardTags('ok', ['t']);
    await setBoardTags('b', ['t']);
    await saveBoardData('b', 'leftover');

    vi.setSystemTime(NOW + 1000);
    await deleteBoard('b');

    const deleted = { deleted_at: NOW + 1000, updated_at: NOW + 1000 };
    expect(
      await db().select('SELECT id, title, data, deleted_at, updated_at FROM boards WHERE id = $1', ['b']),
    ).toEqual([{ id: 'b', title: 'Ремонт', data: '', ...deleted }]);
    expect(
      await db().select(
        'SELECT id, title, description, deleted_at, updated_at FROM kanban_cards ORDER BY id',
      ),
    ).toEqual([
      { id: 'k1', title: 'Обои', description: 'Серые', ...deleted },
      { id: 'k2', title: 'Пол', description: '', ...deleted },
      { id: 'ok', title: 'ok', description: '', deleted_at: null, updated_at: 1 },
    ]);
    expect(await db().select('SELECT id, deleted_at, updated_at FROM kanban_columns ORDER BY id')).toEqual([
      { id: 'c1', ...deleted },
      { id: 'c2', ...deleted },
      { id: 'oc', deleted_at: null, updated_at: 1 },
    ]);
    expect(await db().select('SELECT card_id, deleted_at FROM kanban_card_tags ORDER BY card_id')).toEqual([
      { card_id: 'k1', deleted_at: NOW + 1000 },
      { card_id: 'ok', deleted_at: null },
    ]);
    expect(await db().select('SELECT board_id, deleted_at FROM board_tags')).toEqual([
      { board_id: 'b', deleted_at: NOW + 1000 },
    ]);
    expect((await listDueCards('2025-03-01', '2025-03-31')).map((c) => c.id)).toEqual(['ok']);
  });
});

describe('what moves a board up the list', () => {
  // Board "a" was changed before "b"; each write below is made on "a" a second later.
  const writes: [what: string, write: () => Promise<unknown>, movesUp: boolean][] = [
    ['renaming it', () => renameBoard('a', 'Новое'), true],
    ['saving its data', () => saveBoardData('a', '{}'), true],
    ['adding a column', () => addColumn('a', 'Ещё'), true],
    ['moving a column', () => moveColumn('a2', 'a', 0), true],
    ['adding a card', () => addCard('a', 'a1', 'Новая'), true],
    ['editing a card', () => updateCard('card', { title: 'Другая', isDone: true }), false],
    ['moving a card', () => moveCard('card', 'a2', 0), false],
    ['deleting a card', () => deleteCard('card'), false],
    ['tagging a card', () => setCardTags('card', ['t']), false],
    ['renaming a column', () => renameColumn('a1', 'Другая'), false],
    ['deleting a column', () => deleteColumn('a1'), false],
    ['changing its tags', () => setBoardTags('a', ['t']), false],
  ];

  it.each(writes.map(([what, write, movesUp]) => ({ what, write, movesUp })))(
    '$what: moves it up $movesUp',
    async ({ write, movesUp }) => {
      await seedBoards(db(), [
        { id: 'a', at: NOW - 2000 },
        { id: 'b', at: NOW - 1000 },
      ]);
      await seedColumns(db(), [
        { id: 'a1', boardId: 'a', sortOrder: 0 },
        { id: 'a2', boardId: 'a', sortOrder: 1024 },
      ]);
      await seedCards(db(), [{ id: 'card', boardId: 'a', columnId: 'a1', sortOrder: 0 }]);
      await seedTag(db(), 't');

      await write();

      expect((await listBoards()).map((b) => b.id)).toEqual(movesUp ? ['a', 'b'] : ['b', 'a']);
    },
  );
});
