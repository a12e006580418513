import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  getDatabase,
  initDatabase,
  mapRows,
  openDatabase,
  orderForIndex,
  type KanbanOrderedTable,
} from './index';

const NOW = Date.UTC(2025, 2, 5, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:records-ordering.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  await getDatabase().execute('DELETE FROM kanban_columns');
  await getDatabase().execute('DELETE FROM kanban_cards');
});

afterEach(() => {
  vi.useRealTimers();
});

async function insertItems(table: KanbanOrderedTable, orders: readonly number[]) {
  for (const [i, order] of orders.entries()) {
    const id = `item-${i}`;
    if (table === 'kanban_columns') {
      await getDatabase().execute(
        "INSERT INTO kanban_columns (id, board_id, sort_order, created_at, updated_at) VALUES ($1, 'b', $2, 1, 1)",
        [id, order],
      );
    } else {
      await getDatabase().execute(
        "INSERT INTO kanban_cards (id, board_id, column_id, sort_order, created_at, updated_at) VALUES ($1, 'b', 'c', $2, 1, 1)",
        [id, order],
      );
    }
  }
}

async function storedItems(table: KanbanOrderedTable) {
  const rows = await getDatabase().select<{ id: string; sort_order: number; updated_at: number }>(
    `SELECT id, sort_order, updated_at FROM ${table} ORDER BY id`,
  );
  return mapRows(rows);
}

describe('orderForIndex', () => {
  it.each([
    ['into an empty list', [], 0, 0],
    ['appending to [0]', [0], 1, 1024],
    ['an index past the end', [0], 7, 1024],
    ['between 0 and 1024', [0, 1024], 1, 512],
    ['before the first item', [0, 1024], 0, -1024],
    ['a negative index', [-5.5, 3], -2, -1029.5],
    ['between neighbours 2e-6 apart', [0, 2e-6], 1, 1e-6],
  ])('places %s without touching the siblings', async (_case, orders, index, expected) => {
    await insertItems('kanban_columns', orders);
    const before = await storedItems('kanban_columns');

    expect(await orderForIndex('kanban_columns', before, index)).toBe(expected);
    expect(await storedItems('kanban_columns')).toEqual(before);
  });

  it.each<[string, KanbanOrderedTable, number[], number, number, number[]]>([
    ['1e-6 apart', 'kanban_columns', [0, 1e-6, 5000], 1, 1024, [0, 2048, 3072]],
    ['equal', 'kanban_columns', [7, 7, 7], 2, 2048, [0, 1024, 3072]],
    ['equal, placing first in a card list', 'kanban_cards', [10, 10], 1, 1024, [0, 2048]],
  ])(
    'renumbers from 0 with one timestamp when the neighbours are %s',
    async (_case, table, orders, index, expected, renumbered) => {
      await insertItems(table, orders);
      const siblings = await storedItems(table);

      expect(await orderForIndex(table, siblings, index)).toBe(expected);
      expect(await storedItems(table)).toEqual(
        siblings.map((s, i) => ({ id: s.id, sortOrder: renumbered[i], updatedAt: NOW })),
      );
    },
  );
});
