import { describe, expect, it } from 'vitest';
import type { KanbanCard, KanbanColumn } from '../records';
import { buildLayout, cardOver, columnDragId, planCardDrop, planColumnDrop } from './kanbanLayout';

const column = (id: string, sortOrder: number): KanbanColumn => ({ id, boardId: 'b', title: id, sortOrder });

const card = (id: string, columnId: string, sortOrder: number): KanbanCard => ({
  id,
  boardId: 'b',
  columnId,
  title: id,
  description: '',
  dueDate: null,
  isDone: false,
  sortOrder,
  tagIds: [],
  createdAt: 1,
  updatedAt: 1,
});

// todo: a b c · doing: d · done: (empty); "lost" stands in a column that is no longer loaded.
const LOADED = buildLayout(
  [column('todo', 0), column('doing', 1024), column('done', 2048)],
  [
    card('a', 'todo', 0),
    card('d', 'doing', 0),
    card('b', 'todo', 1024),
    card('lost', 'deleted-column', 0),
    card('c', 'todo', 2048),
  ],
);

describe('buildLayout', () => {
  it('lists each column by load order and leaves out cards of columns not loaded', () => {
    expect(LOADED.lists).toEqual({ todo: ['a', 'b', 'c'], doing: ['d'], done: [] });
    expect(LOADED.cards.has('lost')).toBe(false);
  });
});

describe('dragging a card over another column', () => {
  it.each([
    { over: 'd', lists: { todo: ['a', 'c'], doing: ['b', 'd'], done: [] } },
    { over: columnDragId('doing'), lists: { todo: ['a', 'c'], doing: ['d', 'b'], done: [] } },
    { over: 'c', lists: LOADED.lists },
  ])('moves it before the card or to the end of the column (over $over)', ({ over, lists }) => {
    expect(cardOver(LOADED.lists, 'b', over)).toEqual(lists);
  });
});

describe('dropping a card', () => {
  it.each([
    { what: 'back on itself', over: 'b', lists: LOADED.lists, move: null },
    {
      what: 'on the card above it',
      over: 'a',
      lists: { todo: ['b', 'a', 'c'] },
      move: { columnId: 'todo', index: 0 },
    },
    {
      what: 'on the card below it',
      over: 'c',
      lists: { todo: ['a', 'c', 'b'] },
      move: { columnId: 'todo', index: 2 },
    },
    {
      what: 'on an empty column',
      over: columnDragId('done'),
      lists: { done: ['b'] },
      move: { columnId: 'done', index: 0 },
    },
    {
      what: 'on a card of another column',
      over: 'd',
      lists: { doing: ['b', 'd'] },
      move: { columnId: 'doing', index: 0 },
    },
  ])('$what', ({ over, lists, move }) => {
    const drop = planCardDrop(LOADED.lists, LOADED, 'b', over);
    expect(drop.lists).toMatchObject(lists);
    expect(drop.move).toEqual(move);
  });

  it('writes nothing for a card dragged out and back to its old place before the drop', () => {
    const away = cardOver(LOADED.lists, 'b', 'd');
    const back = cardOver(away, 'b', 'c');
    expect(back.todo).toEqual(['a', 'b', 'c']);

    expect(planCardDrop(back, LOADED, 'b', 'b').move).toBeNull();
  });

  it('writes the new column for a card that ends at its old index in another column', () => {
    const over = cardOver(LOADED.lists, 'a', columnDragId('doing'));
    expect(planCardDrop(over, LOADED, 'a', 'a').move).toEqual({ columnId: 'doing', index: 1 });
  });
});

describe('dropping a column', () => {
  it('takes the index of the column it is dropped on, and nothing on its own place', () => {
    const plan = planColumnDrop(LOADED.columns, 'todo', 'done');
    expect(plan?.columns.map((c) => c.id)).toEqual(['doing', 'done', 'todo']);
    expect(plan?.index).toBe(2);
    expect(planColumnDrop(LOADED.columns, 'doing', 'doing')).toBeNull();
  });
});
