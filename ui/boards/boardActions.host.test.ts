import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { closeDialog, useDialogStore } from '../shared';
import { useCalendarStore } from '../calendar';
import { clearKanbanTables, seedBoards, seedCards, seedColumns, seedTag } from '../testing/kanbanSeeds';
import {
  createBoardOfKind,
  deleteBoardWithConfirm,
  deleteCardWithConfirm,
  deleteColumnWithConfirm,
  loadKanban,
  patchCard,
  refreshBoards,
  renameBoardWithPrompt,
  renameColumnWithPrompt,
  saveCardEdits,
  useBoardsStore,
  type Board,
  type KanbanCard,
  type KanbanColumn,
} from './index';

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:boards-actions.db'));
});

beforeEach(async () => {
  await clearKanbanTables(getDatabase());
  await refreshBoards();
});

const db = () => getDatabase();
const calendarVersion = () => useCalendarStore.getState().version;

/** Waits for the dialog, answers it and returns what it asked. */
async function answer(confirmed: boolean, text = '') {
  const request = await vi.waitFor(() => {
    const shown = useDialogStore.getState().request;
    if (!shown) throw new Error('no dialog yet');
    return shown;
  });
  closeDialog(confirmed, text);
  return request;
}

function boardInStore(id: string): Board {
  const board = useBoardsStore.getState().boards.find((b) => b.id === id);
  if (!board) throw new Error(`board ${id} is not in the store`);
  return board;
}

const column = (id: string, title: string): KanbanColumn => ({ id, boardId: 'b', title, sortOrder: 0 });

async function storedCard(id: string): Promise<KanbanCard> {
  const card = (await loadKanban('b')).cards.find((c) => c.id === id);
  if (!card) throw new Error(`card ${id} is not live`);
  return card;
}

describe('board actions', () => {
  it.each([
    ['kanban', 'Новая Kanban-доска'],
    ['drawing', 'Новый рисунок'],
    ['diagram', 'Новая схема'],
  ] as const)('creates a %s board titled "%s" at the top of the list', async (kind, title) => {
    await seedBoards(db(), [{ id: 'older', at: 1 }]);

    const id = await createBoardOfKind(kind);

    expect(useBoardsStore.getState().boards.map((b) => [b.id, b.title])).toEqual([
      [id, title],
      ['older', 'older'],
    ]);
  });

  it.each([
    { what: 'cancelled', confirmed: false, text: 'Другое' },
    { what: 'left unchanged', confirmed: true, text: ' Ремонт ' },
  ])('renames nothing when the prompt is $what', async ({ confirmed, text }) => {
    await seedBoards(db(), [{ id: 'b', title: 'Ремонт' }]);
    await refreshBoards();
    const versions = [useBoardsStore.getState().version, calendarVersion()];

    const done = renameBoardWithPrompt(boardInStore('b'));
    expect(await answer(confirmed, text)).toMatchObject({ title: 'Переименовать доску', initial: 'Ремонт' });
    await done;

    expect(await db().select('SELECT title, updated_at FROM boards')).toEqual([
      { title: 'Ремонт', updated_at: 1 },
    ]);
    expect([useBoardsStore.getState().version, calendarVersion()]).toEqual(versions);
  });

  it('renames with the trimmed text and tells the calendar, whose cards carry the title', async () => {
    await seedBoards(db(), [{ id: 'b', title: 'Ремонт' }]);
    await refreshBoards();
    const before = calendarVersion();

    const done = renameBoardWithPrompt(boardInStore('b'));
    await answer(true, '  Дача ');
    await done;

    expect(boardInStore('b').title).toBe('Дача');
    expect(calendarVersion()).toBe(before + 1);
  });

  it('asks before deleting a board, naming it even when its title is empty', async () => {
    await seedBoards(db(), [{ id: 'b', title: '' }]);
    await refreshBoards();

    const declined = deleteBoardWithConfirm(boardInStore('b'));
    expect(await answer(false)).toMatchObject({
      title: 'Удалить доску «»?',
      message: 'Доска удалится вместе со всем содержимым без возможности восстановления.',
      confirmLabel: 'Удалить',
      danger: true,
    });
    expect(await declined).toBe(false);
    expect(useBoardsStore.getState().boards).toHaveLength(1);

    const confirmed = deleteBoardWithConfirm(boardInStore('b'));
    await answer(true);
    expect(await confirmed).toBe(true);
    expect(useBoardsStore.getState().boards).toEqual([]);
  });
});

describe('kanban actions', () => {
  beforeEach(async () => {
    await seedBoards(db(), [{ id: 'b' }]);
    await seedColumns(db(), [
      { id: 'todo', boardId: 'b', title: 'Нужно сделать', sortOrder: 0 },
      { id: 'done', boardId: 'b', title: 'Готово', sortOrder: 1024 },
    ]);
  });

  it.each([
    { count: 3, message: 'Вместе с ней удалятся карточки: 3.' },
    { count: 0, message: undefined },
  ])('asks about a column with $count cards', async ({ count, message }) => {
    const done = deleteColumnWithConfirm(column('todo', 'Нужно сделать'), count);
    expect(await answer(false)).toMatchObject({
      title: 'Удалить колонку «Нужно сделать»?',
      message,
      confirmLabel: 'Удалить',
      danger: true,
    });
    expect(await done).toBe(false);
    expect((await loadKanban('b')).columns).toHaveLength(2);
  });

  it('renames a column only to a new name', async () => {
    const unchanged = renameColumnWithPrompt(column('todo', 'Нужно сделать'));
    expect(await answer(true, 'Нужно сделать')).toMatchObject({ title: 'Переименовать колонку' });
    await unchanged;
    expect(await db().select("SELECT updated_at FROM kanban_columns WHERE id = 'todo'")).toEqual([
      { updated_at: 1 },
    ]);

    const renamed = renameColumnWithPrompt(column('todo', 'Нужно сделать'));
    await answer(true, 'Очередь');
    await renamed;
    expect((await loadKanban('b')).columns.map((c) => c.title)).toEqual(['Очередь', 'Готово']);
  });

  it.each([
    { title: '', asked: 'Удалить карточку?' },
    { title: 'Позвонить', asked: 'Удалить карточку «Позвонить»?' },
  ])('asks $asked before deleting a card', async ({ title, asked }) => {
    await seedCards(db(), [{ id: 'k', boardId: 'b', columnId: 'todo', title, sortOrder: 0 }]);

    const done = deleteCardWithConfirm({ id: 'k', title });
    const request = await answer(true);
    expect(request).toMatchObject({ title: asked, confirmLabel: 'Удалить', danger: true });
    expect(request.kind === 'confirm' ? request.message : 'prompt').toBeUndefined();
    expect(await done).toBe(true);
    expect((await loadKanban('b')).cards).toEqual([]);
  });

  it('ends every card write by reloading the boards and the calendar', async () => {
    await seedCards(db(), [{ id: 'k', boardId: 'b', columnId: 'todo', sortOrder: 0, dueDate: '2025-03-04' }]);
    const versions = [useBoardsStore.getState().version, calendarVersion()];

    await patchCard('k', { isDone: true });

    expect((await storedCard('k')).isDone).toBe(true);
    expect([useBoardsStore.getState().version, calendarVersion()]).toEqual(versions.map((v) => v + 1));
  });

  it('saves every field of the editor and its tags; a new column puts the card last there', async () => {
    await seedCards(db(), [
      { id: 'k', boardId: 'b', columnId: 'todo', sortOrder: 0, dueDate: '2025-03-04', description: 'Старое' },
      { id: 'd1', boardId: 'b', columnId: 'done', sortOrder: 0 },
      { id: 'd2', boardId: 'b', columnId: 'done', sortOrder: 1024 },
    ]);
    await seedTag(db(), 't1');
    await seedTag(db(), 't2');

    await saveCardEdits(await storedCard('k'), {
      title: 'Купить краску',
      description: '',
      dueDate: null,
      isDone: true,
      columnId: 'done',
      tagIds: ['t2', 't1'],
    });

    expect(await storedCard('k')).toMatchObject({
      title: 'Купить краску',
      description: '',
      dueDate: null,
      isDone: true,
      columnId: 'done',
      sortOrder: 2048,
    });
    expect([...(await storedCard('k')).tagIds].sort()).toEqual(['t1', 't2']);
  });
});
