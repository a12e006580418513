import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { clearKanbanTables, seedBoards, seedCards, seedColumns, seedTag } from '../testing/kanbanSeeds';
import {
  addCard,
  deleteColumn,
  listDueCards,
  listOverdueCards,
  loadKanban,
  moveCard,
  moveColumn,
  setCardTags,
  updateCard,
} from './index';

const NOW = Date.UTC(2025, 2, 5, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:boards-kanban.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  await clearKanbanTables(getDatabase());
  await seedBoards(getDatabase(), [{ id: 'b' }]);
});

afterEach(() => {
  vi.useRealTimers();
});

const db = () => getDatabase();

async function cardOrders(columnId: string) {
  return db().select<{ id: string; sort_order: number; updated_at: number }>(
    'SELECT id, sort_order, updated_at FROM kanban_cards WHERE column_id = $1 AND deleted_at IS NULL ORDER BY sort_order',
    [columnId],
  );
}

describe('card order', () => {
  it('starts an empty column at 0 and appends each next card 1024 below the last', async () => {
    await seedColumns(db(), [{ id: 'c', boardId: 'b', sortOrder: 0 }]);
    const first = await addCard('b', 'c', 'Первая');
    const second = await addCard('b', 'c', 'Вторая');
    const third = await addCard('b', 'c', 'Третья');

    expect((await cardOrders('c')).map((c) => [c.id, c.sort_order])).toEqual([
      [first, 0],
      [second, 1024],
      [third, 2048],
    ]);
  });

  it.each([
    { what: 'to the top, above a first card at 0', index: 0, order: -1024 },
    { what: 'between two cards', index: 1, order: 512 },
    { what: 'past the end', index: 99, order: 2048 },
  ])('moves a card $what', async ({ index, order }) => {
    await seedColumns(db(), [
      { id: 'c', boardId: 'b', sortOrder: 0 },
      { id: 'from', boardId: 'b', sortOrder: 1024 },
    ]);
    await seedCards(db(), [
      { id: 'a', boardId: 'b', columnId: 'c', sortOrder: 0 },
      { id: 'z', boardId: 'b', columnId: 'c', sortOrder: 1024 },
      { id: 'x', boardId: 'b', columnId: 'from', sortOrder: 0 },
    ]);

    await moveCard('x', 'c', index);

    expect((await cardOrders('c')).find((c) => c.id === 'x')?.sort_order).toBe(order);
    // Only the moved card is written.
    expect((await cardOrders('c')).filter((c) => c.updated_at === NOW).map((c) => c.id)).toEqual(['x']);
  });

  it('renumbers the column from 0 when the neighbours are too close, leaving the gap at the target', async () => {
    await seedColumns(db(), [{ id: 'c', boardId: 'b', sortOrder: 0 }]);
    await seedCards(db(), [
      { id: 'a', boardId: 'b', columnId: 'c', sortOrder: -5 },
      { id: 'b1', boardId: 'b', columnId: 'c', sortOrder: 7 },
      { id: 'b2', boardId: 'b', columnId: 'c', sortOrder: 7.0000005 },
      { id: 'd', boardId: 'b', columnId: 'c', sortOrder: 9 },
      // The card being moved is left out of its own column's list.
      { id: 'x', boardId: 'b', columnId: 'c', sortOrder: 100 },
    ]);

    await moveCard('x', 'c', 2);

    expect(await cardOrders('c')).toEqual([
      { id: 'a', sort_order: 0, updated_at: NOW },
      { id: 'b1', sort_order: 1024, updated_at: NOW },
      { id: 'x', sort_order: 2048, updated_at: NOW },
      { id: 'b2', sort_order: 3072, updated_at: NOW },
      { id: 'd', sort_order: 4096, updated_at: NOW },
    ]);
  });

  it('moves a column among the others and renumbers none when there is room', async () => {
    await seedColumns(db(), [
      { id: 'c1', boardId: 'b', sortOrder: 0 },
      { id: 'c2', boardId: 'b', sortOrder: 1024 },
      { id: 'c3', boardId: 'b', sortOrder: 2048 },
    ]);

    await moveColumn('c3', 'b', 1);
    await moveColumn('c1', 'b', 5);

    expect((await loadKanban('b')).columns.map((c) => [c.id, c.sortOrder])).toEqual([
      ['c3', 512],
      ['c2', 1024],
      ['c1', 2048],
    ]);
  });
});

describe('updateCard', () => {
  it('writes only the fields given, null clearing the due date, and nothing for an empty patch', async () => {
    await seedColumns(db(), [{ id: 'c', boardId: 'b', sortOrder: 0 }]);
    await seedCards(db(), [
      { id: 'k', boardId: 'b', columnId: 'c', sortOrder: 0, dueDate: '2025-03-01', description: 'Текст' },
    ]);
    const stored = async () =>
      (await db().select('SELECT title, description, due_date, is_done, updated_at FROM kanban_cards'))[0];

    await updateCard('k', {});
    expect(await stored()).toMatchObject({ updated_at: 1 });

    await updateCard('k', { dueDate: null, isDone: true });
    expect(await stored()).toEqual({
      title: 'k',
      description: 'Текст',
      due_date: null,
      is_done: 1,
      updated_at: NOW,
    });
  });
});

describe('deleteColumn', () => {
  it('blanks and deletes its cards and their tag joins with the column, all at one time', async () => {
    await seedColumns(db(), [
      { id: 'c', boardId: 'b', sortOrder: 0 },
      { id: 'keep', boardId: 'b', sortOrder: 1024 },
    ]);
    await seedCards(db(), [
      { id: 'k1', boardId: 'b', columnId: 'c', sortOrder: 0, description: 'Описание' },
      { id: 'k2', boardId: 'b', columnId: 'c', sortOrder: 1024 },
      { id: 'k3', boardId: 'b', columnId: 'c', sortOrder: 2048 },
      { id: 'other', boardId: 'b', columnId: 'keep', sortOrder: 0 },
    ]);
    await seedTag(db(), 't');
    await setCardTags('k1', ['t']);
    await setCardTags('other', ['t']);

    vi.setSystemTime(NOW + 500);
    await deleteColumn('c');

    const gone = { title: '', description: '', deleted_at: NOW + 500, updated_at: NOW + 500 };
    expect(
      await db().select(
        'SELECT id, title, description, deleted_at, updated_at FROM kanban_cards ORDER BY id',
      ),
    ).toEqual([
      { id: 'k1', ...gone },
      { id: 'k2', ...gone },
      { id: 'k3', ...gone },
      { id: 'other', title: 'other', description: '', deleted_at: null, updated_at: 1 },
    ]);
    expect(await db().select('SELECT card_id, deleted_at FROM kanban_card_tags ORDER BY card_id')).toEqual([
      { card_id: 'k1', deleted_at: NOW + 500 },
      { card_id: 'other', deleted_at: null },
    ]);
    const { columns, cards } = await loadKanban('b');
    expect(columns.map((c) => c.id)).toEqual(['keep']);
    expect(cards.map((c) => [c.id, c.tagIds])).toEqual([['other', ['t']]]);
  });
});

describe('due cards', () => {
  beforeEach(async () => {
    await seedBoards(db(), [
      { id: 'gone-board', title: 'Удалена' },
      { id: 'home', title: 'Дом' },
    ]);
    await db().execute("UPDATE boards SET deleted_at = 1 WHERE id = 'gone-board'");
    await seedColumns(db(), [
      { id: 'c', boardId: 'home', sortOrder: 0 },
      { id: 'gc', boardId: 'gone-board', sortOrder: 0 },
    ]);
    await seedCards(db(), [
      { id: 'yesterday', boardId: 'home', columnId: 'c', sortOrder: 0, dueDate: '2025-03-04' },
      {
        id: 'yesterday-done',
        boardId: 'home',
        columnId: 'c',
        sortOrder: 1,
        dueDate: '2025-03-04',
        isDone: true,
      },
      { id: 'today', boardId: 'home', columnId: 'c', sortOrder: 2, dueDate: '2025-03-05' },
      { id: 'last-month', boardId: 'home', columnId: 'c', sortOrder: 3, dueDate: '2025-02-10' },
      { id: 'undated', boardId: 'home', columnId: 'c', sortOrder: 4 },
      { id: 'deleted', boardId: 'home', columnId: 'c', sortOrder: 5, dueDate: '2025-03-04' },
      { id: 'on-gone-board', boardId: 'gone-board', columnId: 'gc', sortOrder: 0, dueDate: '2025-03-04' },
    ]);
    await db().execute("UPDATE kanban_cards SET deleted_at = 1 WHERE id = 'deleted'");
  });

  it.each([
    { range: ['2025-03-04', '2025-03-04'], ids: ['yesterday', 'yesterday-done'] },
    { range: ['2025-03-04', '2025-03-05'], ids: ['today', 'yesterday', 'yesterday-done'] },
    { range: ['2025-02-10', '2025-03-03'], ids: ['last-month'] },
    { range: ['2025-03-06', '2025-12-31'], ids: [] },
  ])('lists the live cards of live boards due from $range.0 to $range.1', async ({ range, ids }) => {
    const [from = '', to = ''] = range;
    expect((await listDueCards(from, to)).map((c) => c.id).sort()).toEqual(ids);
  });

  it('reads a due card with its board title and done flag', async () => {
    expect((await listDueCards('2025-03-04', '2025-03-04')).find((c) => c.id === 'yesterday-done')).toEqual({
      id: 'yesterday-done',
      boardId: 'home',
      boardTitle: 'Дом',
      title: 'yesterday-done',
      dueDate: '2025-03-04',
      isDone: true,
    });
  });

  it('counts as overdue only cards not done and due before today, the latest first', async () => {
    expect((await listOverdueCards('2025-03-05')).map((c) => c.id)).toEqual(['yesterday', 'last-month']);
  });
});
