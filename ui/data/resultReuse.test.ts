import { describe, expect, it } from 'vitest';
import { HeldResults, type ReusableReply } from './resultReuse';

const row = (id: number) => ({ id, body: `строка ${String(id)}` });
const columns = ['id', 'body'];
/** A row as the host writes it: its values in the order of `columns`. */
const values = (id: number) => [id, `строка ${String(id)}`];
const run = (from: number, to: number) => ({ from, to });

describe('HeldResults', () => {
  it('keeps a tokened result and rebuilds later replies against it', () => {
    const held = new HeldResults();
    const first = held.accept('q', { token: 'a-1', columns, rows: [1, 2, 3, 4].map(values) }, undefined);
    expect(first).toEqual([row(1), row(2), row(3), row(4)]);
    const base = held.baseFor('q');
    expect(base?.token).toBe('a-1');
    expect(Object.isFrozen(first[0])).toBe(true);

    const second = held.accept(
      'q',
      { token: 'a-2', base: 'a-1', columns, rows: [run(0, 2), [9, 'новая'], run(3, 4)] },
      base,
    );
    expect(second).toEqual([row(1), row(2), { id: 9, body: 'новая' }, row(4)]);
    // Unchanged rows are the very objects the page already had.
    expect(second[0]).toBe(first[0]);
    expect(held.baseFor('q')?.token).toBe('a-2');
  });

  it('reads the values of a shared column from its list of texts, one string for every row that names it', () => {
    const held = new HeldResults();
    const rows = held.accept(
      'q',
      {
        columns: ['id', 'folder'],
        texts: [null, ['Входящие', 'Архив']],
        rows: [
          [1, 0],
          [2, null],
          [3, 1],
          [4, 0],
        ],
      },
      undefined,
    );
    expect(rows).toEqual([
      { id: 1, folder: 'Входящие' },
      { id: 2, folder: null },
      { id: 3, folder: 'Архив' },
      { id: 4, folder: 'Входящие' },
    ]);
    expect(() =>
      held.accept('q', { columns: ['id', 'folder'], texts: [null, ['Архив']], rows: [[1, 1]] }, undefined),
    ).toThrow(/named text 1 of 1/);
  });

  it('makes each row its record as it reads it, and hands the same records out again for runs', () => {
    const held = new HeldResults();
    const reply: ReusableReply = {
      token: 'r-1',
      columns: ['id', 'folder_id', 'is_pinned', 'tag_ids'],
      texts: [null, ['f1'], null, ['t1,t2']],
      rows: [
        ['a', 0, 1, 0],
        ['b', null, 0, null],
        ['c', 0, 2, 0],
      ],
    };
    const records = held.accept('q', reply, undefined, true);
    expect(records).toEqual([
      { id: 'a', folderId: 'f1', isPinned: true, tagIds: ['t1', 't2'] },
      { id: 'b', folderId: null, isPinned: false, tagIds: [] },
      { id: 'c', folderId: 'f1', isPinned: false, tagIds: ['t1', 't2'] },
    ]);
    expect(Object.isFrozen(records[0]?.tagIds)).toBe(true);
    const again = held.accept(
      'q',
      {
        token: 'r-2',
        base: 'r-1',
        columns: reply.columns,
        rows: [run(0, 1), ['d', null, 0, 't3'], run(2, 3)],
      },
      held.baseFor('q'),
      true,
    );
    expect(again[0]).toBe(records[0]);
    expect(again[1]).toEqual({ id: 'd', folderId: null, isPinned: false, tagIds: ['t3'] });
    expect(again[2]).toBe(records[2]);
  });

  it('makes the same records of a whole result sent by column, and runs refer to its rows', () => {
    const held = new HeldResults();
    const byColumn = {
      token: 'c-1',
      columns: ['id', 'folder_id', 'is_pinned', 'tag_ids'],
      texts: [null, ['f1'], null, ['t1,t2']],
      byColumn: [
        ['a', 'b', 'c'],
        [0, null, 0],
        [1, 0, 2],
        [0, null, 0],
      ],
    };
    const records = held.accept('q', byColumn, undefined, true);
    expect(records).toEqual([
      { id: 'a', folderId: 'f1', isPinned: true, tagIds: ['t1', 't2'] },
      { id: 'b', folderId: null, isPinned: false, tagIds: [] },
      { id: 'c', folderId: 'f1', isPinned: false, tagIds: ['t1', 't2'] },
    ]);
    expect(Object.isFrozen(records[2])).toBe(true);
    const again = held.accept(
      'q',
      { token: 'c-2', base: 'c-1', columns: byColumn.columns, rows: [run(1, 3)] },
      held.baseFor('q'),
      true,
    );
    expect(again).toEqual(records.slice(1));
    expect(again[0]).toBe(records[1]);

    for (const [reply, error] of [
      [{ columns, byColumn: [[1, 2], ['один']] }, /do not make 2 rows of 2/],
      [{ columns, byColumn: [[1]] }, /do not make 1 rows of 2/],
      [{ token: 'c-3', base: 'c-2', columns, byColumn: [[1], ['один']] }, /difference by column/],
      [{ token: 'c-3', columns }, /neither rows nor columns/],
    ] satisfies [ReusableReply, RegExp][]) {
      expect(() => held.accept('q', reply, held.baseFor('q'))).toThrow(error);
    }
  });

  it.each<[string, ReusableReply]>([
    ['a base the page does not hold', { token: 'a-3', base: 'a-0', columns, rows: [run(0, 1)] }],
    ['a run past the held rows', { token: 'a-3', base: 'a-1', columns, rows: [run(2, 5)] }],
    ['a run in a reply without a base', { token: 'a-3', columns, rows: [run(0, 1)] }],
  ])('refuses %s', (_case, reply) => {
    const held = new HeldResults();
    held.accept('q', { token: 'a-1', columns, rows: [1, 2, 3].map(values) }, undefined);
    expect(() => held.accept('q', reply, held.baseFor('q'))).toThrow(/does not hold/);
  });

  it('keeps its own order of the held rows when the caller sorts what it got', () => {
    const held = new HeldResults();
    const rows = held.accept('q', { token: 'a-1', columns, rows: [2, 1].map(values) }, undefined);
    rows.sort((a, b) => Number(a.id) - Number(b.id));
    expect(
      held.accept('q', { token: 'a-2', base: 'a-1', columns, rows: [run(0, 2)] }, held.baseFor('q')),
    ).toEqual([row(2), row(1)]);
  });

  it('rebuilds against the result held when the request left, even if a reply replaced it since', () => {
    const held = new HeldResults();
    held.accept('q', { token: 'a-1', columns, rows: [1, 2].map(values) }, undefined);
    const sentWith = held.baseFor('q');
    held.accept('q', { token: 'a-2', columns, rows: [values(7)] }, undefined);
    expect(held.accept('q', { token: 'a-3', base: 'a-1', columns, rows: [run(1, 2)] }, sentWith)).toEqual([
      row(2),
    ]);
  });

  it('forgets a statement whose result came without a token, and keeps only the last four', () => {
    const held = new HeldResults();
    for (const key of ['a', 'b', 'c', 'd', 'e'])
      held.accept(key, { token: key, columns, rows: [] }, undefined);
    expect(['a', 'b', 'c', 'd', 'e'].map((key) => held.baseFor(key)?.token)).toEqual([
      undefined,
      'b',
      'c',
      'd',
      'e',
    ]);
    held.accept('c', { columns, rows: [values(1)] }, held.baseFor('c'));
    expect(held.baseFor('c')).toBeUndefined();
  });
});
