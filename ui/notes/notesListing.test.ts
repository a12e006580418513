import { describe, expect, it } from 'vitest';
import type { Folder } from '../data';
import { NOTE_SORTS } from '../shared';
import { sortNotes } from './noteSorting';
import { listNotesShown } from './notesListing';
import { noteSummary as note } from '../testing/noteSummaries';
import type { NoteSummary } from './records';

function folder(id: string, parentId: string | null = null): Folder {
  return { id, parentId, name: id, sortOrder: 0, createdAt: 0, updatedAt: 0, deletedAt: null };
}

const ids = (notes: readonly NoteSummary[]) => notes.map((n) => n.id);

describe('sortNotes', () => {
  const dated = [
    note('a', { createdAt: 2, updatedAt: 30 }),
    note('b', { createdAt: 3, updatedAt: 10 }),
    note('c', { createdAt: 1, updatedAt: 20 }),
  ];

  it.each([
    { sort: 'updated-desc', order: ['a', 'c', 'b'] },
    { sort: 'updated-asc', order: ['b', 'c', 'a'] },
    { sort: 'created-desc', order: ['b', 'a', 'c'] },
    { sort: 'created-asc', order: ['c', 'a', 'b'] },
  ] as const)('$sort', ({ sort, order }) => {
    expect(ids(sortNotes(dated, sort))).toEqual(order);
  });

  it('orders titles by Russian collation, Cyrillic first, digits as characters, untitled last', () => {
    const notes = [
      note('blank', { title: '' }),
      note('spaces', { title: '   ' }),
      note('ch2', { title: 'Глава 2' }),
      note('yo', { title: 'ёж' }),
      note('ch10', { title: 'Глава 10' }),
      note('latin', { title: 'Zebra' }),
      note('upper', { title: 'Ёж' }),
      note('ya', { title: 'яблоко' }),
      note('e', { title: 'еда' }),
    ];
    expect(ids(sortNotes(notes, 'title'))).toEqual([
      'ch10',
      'ch2',
      'e',
      'yo',
      'upper',
      'ya',
      'latin',
      'blank',
      'spaces',
    ]);
  });

  it.each(NOTE_SORTS)('%s keeps equal keys in their given order', (sort) => {
    const same = ['x', 'y', 'z', 'w'].map((id) => note(id, { title: 'Same' }));
    expect(ids(sortNotes(same, sort))).toEqual(['x', 'y', 'z', 'w']);
  });
});

describe('listNotesShown', () => {
  const folders = [folder('work'), folder('work/sub', 'work'), folder('home')];
  const notes = [
    note('loose', { updatedAt: 5, tagIds: ['t1'] }),
    note('work', { folderId: 'work', updatedAt: 4, tagIds: ['t1', 't2'], isPinned: true }),
    note('sub', { folderId: 'work/sub', updatedAt: 3, tagIds: ['t2'] }),
    note('home', { folderId: 'home', updatedAt: 2, tagIds: ['t1', 't2'] }),
    note('pinnedOld', { updatedAt: 1, isPinned: true }),
  ];

  it.each([
    { folderId: null, tags: [], pinned: ['work', 'pinnedOld'], others: ['loose', 'sub', 'home'] },
    { folderId: 'work', tags: [], pinned: ['work'], others: ['sub'] },
    { folderId: 'work/sub', tags: [], pinned: [], others: ['sub'] },
    { folderId: null, tags: ['t1', 't2'], pinned: ['work'], others: ['home'] },
    { folderId: 'work', tags: ['t1'], pinned: ['work'], others: [] },
    { folderId: 'gone', tags: [], pinned: [], others: [] },
  ])('folder $folderId with tags $tags', ({ folderId, tags, pinned, others }) => {
    const shown = listNotesShown(notes, folders, folderId, tags, 'updated-desc');
    expect({ pinned: ids(shown.pinned), others: ids(shown.others) }).toEqual({ pinned, others });
  });
});
