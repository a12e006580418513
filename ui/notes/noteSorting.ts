import type { NoteSort } from '../shared';
import type { NoteSummary } from './records';

export const NOTE_SORT_LABELS: Record<NoteSort, string> = {
  'updated-desc': 'Сначала изменённые недавно',
  'updated-asc': 'Сначала изменённые давно',
  'created-desc': 'Сначала новые',
  'created-asc': 'Сначала старые',
  title: 'По названию',
};

// Full strength and no numeric option: titles differing only in case or accent still order, and
// digits compare one by one, so "Глава 10" comes before "Глава 2".
const titleCollator = new Intl.Collator('ru');

// The highest code point a collator knows sorts after every letter, so untitled notes come last.
const UNTITLED_KEY = '\uFFFF';

function titleKey(note: NoteSummary): string {
  return note.title.trim() === '' ? UNTITLED_KEY : note.title;
}

const COMPARATORS: Record<NoteSort, (a: NoteSummary, b: NoteSummary) => number> = {
  'updated-desc': (a, b) => b.updatedAt - a.updatedAt,
  'updated-asc': (a, b) => a.updatedAt - b.updatedAt,
  'created-desc': (a, b) => b.createdAt - a.createdAt,
  'created-asc': (a, b) => a.createdAt - b.createdAt,
  title: (a, b) => titleCollator.compare(titleKey(a), titleKey(b)),
};

/** A sorted copy; equal keys keep their given order. */
export function sortNotes(notes: readonly NoteSummary[], sort: NoteSort): NoteSummary[] {
  return notes.toSorted(COMPARATORS[sort]);
}

/** The time a row shows beside a note under the given sort. */
export function rowTime(note: NoteSummary, sort: NoteSort): number {
  return sort === 'created-desc' || sort === 'created-asc' ? note.createdAt : note.updatedAt;
}
