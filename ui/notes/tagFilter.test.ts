import { describe, expect, it } from 'vitest';
import type { Tag } from './records';
import { offeredFilterTags, passesTagFilter } from './tagFilter';

function tag(id: string): Tag {
  return { id, name: id, color: null, createdAt: 1, updatedAt: 1, deletedAt: null };
}

describe('passesTagFilter', () => {
  it.each([
    { tagIds: [], selected: [], passes: true },
    { tagIds: ['a'], selected: [], passes: true },
    { tagIds: ['a', 'b'], selected: ['b', 'a'], passes: true },
    { tagIds: ['a'], selected: ['a', 'b'], passes: false },
    { tagIds: [], selected: ['a'], passes: false },
  ])('$tagIds against $selected: $passes', ({ tagIds, selected, passes }) => {
    expect(passesTagFilter(tagIds, selected)).toBe(passes);
  });
});

describe('offeredFilterTags', () => {
  it('offers tags on some item and the selected ones, in the order of all tags', () => {
    const all = ['a', 'b', 'c', 'd', 'e'].map(tag);
    const items = [{ tagIds: ['d', 'b'] }, { tagIds: [] }, { tagIds: ['b', 'gone'] }];
    expect(offeredFilterTags(all, items, ['e']).map((t) => t.id)).toEqual(['b', 'd', 'e']);
    expect(offeredFilterTags(all, [], [])).toEqual([]);
  });
});
