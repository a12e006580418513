import type { NoteSummary } from '../../notes';
import { addDays } from '../calendarDates';
import { compareOccurrences } from '../occurrences';
import type { CalendarEvent, Occurrence } from '../records';

/** A one-off event as the single occurrence it has. */
export function occurrenceOfEvent(event: CalendarEvent): Occurrence {
  return {
    key: `${event.id}:${event.startDate}`,
    event,
    startDate: event.startDate,
    endDate: event.endDate,
    isDone: event.isDone,
  };
}

/**
 * Overdue events and cards in one list, the latest date first: an event's end date, a card's due
 * date. On the same date events go before cards; otherwise each keeps the order it came in.
 */
export function mergeOverdue(events: readonly CalendarEvent[], cards: readonly Occurrence[]): Occurrence[] {
  const items = [...events.map(occurrenceOfEvent), ...cards];
  const rank = (item: Occurrence) => (item.card ? 1 : 0);
  // Array sort is stable, so equal items keep the events-then-cards order they were put in.
  return items.sort((a, b) => (a.endDate === b.endDate ? rank(a) - rank(b) : a.endDate < b.endDate ? 1 : -1));
}

/** The seven days after `date`, both ends included. */
export function nextDaysRange(date: string): { from: string; to: string } {
  return { from: addDays(date, 1), to: addDays(date, 7) };
}

/** Sorted, with anything begun before the window shown as beginning on its first day. */
export function clipToWindow(occurrences: readonly Occurrence[], from: string): Occurrence[] {
  return occurrences
    .map((occurrence) => (occurrence.startDate < from ? { ...occurrence, startDate: from } : occurrence))
    .sort(compareOccurrences);
}

/** The distinct event ids of the items, card items included. */
export function eventIdsOf(occurrences: readonly Occurrence[]): string[] {
  return [...new Set(occurrences.map((occurrence) => occurrence.event.id))];
}

export const RECENT_NOTES_SHOWN = 5;

/** The notes changed last, newest first; daily notes are already reachable from their days. */
export function recentNotesOf(notes: readonly NoteSummary[]): NoteSummary[] {
  return notes
    .filter((note) => note.dailyDate === null && note.trashedAt === null)
    .sort((a, b) => b.updatedAt - a.updatedAt)
    .slice(0, RECENT_NOTES_SHOWN);
}
