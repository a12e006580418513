import { describe, expect, it } from 'vitest';
import type { NoteSummary } from '../../notes';
import type { CalendarEvent, Occurrence } from '../records';
import { clipToWindow, mergeOverdue, nextDaysRange, recentNotesOf } from './dayItems';

function event(id: string, fields: Partial<CalendarEvent> = {}): CalendarEvent {
  const startDate = fields.startDate ?? '2025-03-01';
  return {
    id,
    kind: 'task',
    title: id,
    description: '',
    startDate,
    endDate: startDate,
    startTime: null,
    endTime: null,
    color: null,
    isDone: false,
    rrule: null,
    createdAt: 0,
    updatedAt: 0,
    deletedAt: null,
    ...fields,
  };
}

function card(id: string, dueDate: string): Occurrence {
  return {
    key: `card:${id}`,
    event: event(`card:${id}`, { startDate: dueDate, endDate: dueDate }),
    startDate: dueDate,
    endDate: dueDate,
    isDone: false,
    card: { id, boardId: 'b' },
  };
}

function occurrence(id: string, startDate: string, endDate = startDate, fields: Partial<CalendarEvent> = {}) {
  return {
    key: `${id}:${startDate}`,
    event: event(id, { startDate, endDate, ...fields }),
    startDate,
    endDate,
    isDone: false,
  };
}

describe('overdue items', () => {
  it('go latest date first, events by their end date, and an event before a card of the same date', () => {
    const events = [
      event('two-days', { startDate: '2025-03-01', endDate: '2025-03-03' }),
      event('last-week', { startDate: '2025-02-26' }),
    ];
    const cards = [
      card('c-yesterday', '2025-03-04'),
      card('c-third', '2025-03-03'),
      card('c-old', '2025-01-10'),
    ];
    expect(mergeOverdue(events, cards).map((item) => item.key)).toEqual([
      'card:c-yesterday',
      'two-days:2025-03-01',
      'card:c-third',
      'last-week:2025-02-26',
      'card:c-old',
    ]);
  });

  it('an event keeps its own start date, the one it is ticked on', () => {
    const [item] = mergeOverdue([event('long', { startDate: '2025-03-01', endDate: '2025-03-03' })], []);
    expect(item).toMatchObject({ startDate: '2025-03-01', endDate: '2025-03-03', isDone: false });
  });
});

describe('the seven days ahead', () => {
  it('run from the next day to the seventh', () => {
    expect(nextDaysRange('2025-02-27')).toEqual({ from: '2025-02-28', to: '2025-03-06' });
  });

  it('show an item begun before them as beginning on their first day, in calendar order', () => {
    const { from } = nextDaysRange('2025-03-04');
    const shown = clipToWindow(
      [
        occurrence('timed', '2025-03-05', '2025-03-05', { startTime: '09:00' }),
        occurrence('later', '2025-03-07'),
        occurrence('from-yesterday', '2025-03-04', '2025-03-05'),
      ],
      from,
    );
    expect(shown.map((item) => [item.event.id, item.startDate])).toEqual([
      ['from-yesterday', '2025-03-05'],
      ['timed', '2025-03-05'],
      ['later', '2025-03-07'],
    ]);
    expect(shown[0]?.endDate).toBe('2025-03-05');
  });
});

describe('recent notes', () => {
  function note(id: string, updatedAt: number, dailyDate: string | null = null): NoteSummary {
    return {
      id,
      folderId: null,
      title: id,
      isPinned: false,
      dailyDate,
      tagIds: [],
      createdAt: 0,
      updatedAt,
      trashedAt: null,
    };
  }

  it('are the five changed last, newest first, never a daily note however fresh', () => {
    const notes = [
      note('daily:2025-03-05', 100, '2025-03-05'),
      ...[1, 7, 3, 9, 5, 8].map((time) => note(`n${time}`, time)),
    ];
    expect(recentNotesOf(notes).map((n) => n.id)).toEqual(['n9', 'n8', 'n7', 'n5', 'n3']);
  });
});
