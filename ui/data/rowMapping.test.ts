import { describe, expect, it } from 'vitest';
import { mapRow, mapRows } from './rowMapping';

describe('mapRow', () => {
  it('turns columns into camelCase fields and keeps other values as they are', () => {
    expect(
      mapRow({ id: 'n1', folder_id: null, source_note_id: 's', sort_order: 1.5, title: 'is_done' }),
    ).toEqual({ id: 'n1', folderId: null, sourceNoteId: 's', sortOrder: 1.5, title: 'is_done' });
  });

  it.each([
    [1, true],
    [0, false],
    [2, false],
    [null, false],
    ['1', false],
  ])('reads flag %j as %j', (stored, flag) => {
    expect(mapRow({ is_done: stored, is_pinned: stored })).toEqual({ isDone: flag, isPinned: flag });
  });

  it.each([
    ['a,b,c', ['a', 'b', 'c']],
    ['only', ['only']],
    [null, []],
  ])('splits tag_ids %j into %j', (stored, tagIds) => {
    expect(mapRow({ tag_ids: stored })).toEqual({ tagIds });
  });
});

describe('mapRows', () => {
  it('maps a row handed out again to the same record, frozen while testing', () => {
    const row = { id: 'n1', tag_ids: 'a,b', is_pinned: 1 };
    const [first] = mapRows([row]);
    const [again, other] = mapRows([row, { ...row }]);
    expect(first).toEqual({ id: 'n1', tagIds: ['a', 'b'], isPinned: true });
    expect(again).toBe(first);
    expect(other).toEqual(first);
    expect(other).not.toBe(first);
    expect(Object.isFrozen(first) && Object.isFrozen(first?.tagIds)).toBe(true);
  });
});
