import { describe, expect, it } from 'vitest';
import { distinctNoteEntries } from './LinkedNotesList';
import type { DayNoteEntry } from './records';

function entry(noteId: string, change: Partial<DayNoteEntry> = {}): DayNoteEntry {
  return { noteId, title: noteId, date: null, eventId: null, isDaily: false, ...change };
}

describe('notes of a day', () => {
  it('lists each note once, where it first appears, described by its last entry', () => {
    const daily = entry('daily:2025-03-05', { title: '5 марта 2025', date: '2025-03-05', isDaily: true });
    const linked = entry('n1', { date: '2025-03-05' });
    const throughEvent = entry('daily:2025-03-05', { title: '5 марта 2025', eventId: 'e1' });
    expect(distinctNoteEntries([daily, linked, throughEvent, entry('n1', { eventId: 'e2' })])).toEqual([
      throughEvent,
      entry('n1', { eventId: 'e2' }),
    ]);
  });
});
