import { addDays, daysBetween } from './calendarDates';
import type { EventKind } from './calendarStore';
import type { CalendarEvent, EventException, Occurrence } from './records';
import { occurrenceDatesInRange } from './repeatRules';

export const KIND_COLORS: Readonly<Record<EventKind, string>> = {
  meeting: '#0090ff',
  task: '#30a46c',
};

export function eventColor(event: Pick<CalendarEvent, 'kind' | 'color'>): string {
  return event.color ?? KIND_COLORS[event.kind];
}

/** Calendar days from the first day to the last; 0 for a one-day event, never below 0. */
export function eventDurationDays(event: Pick<CalendarEvent, 'startDate' | 'endDate'>): number {
  const days = daysBetween(event.startDate, event.endDate);
  return days > 0 ? days : 0;
}

function exceptionKey(eventId: string, date: string): string {
  return `${eventId}:${date}`;
}

/**
 * The occurrences of the events that touch from…to, in the order of the events given and, per event,
 * by date. Cancelled dates are left out; exceptions on dates the rule no longer produces are ignored.
 */
export function expandOccurrences(
  events: readonly CalendarEvent[],
  exceptions: readonly EventException[],
  from: string,
  to: string,
): Occurrence[] {
  const exceptionsByKey = new Map<string, EventException>();
  for (const exception of exceptions) {
    exceptionsByKey.set(exceptionKey(exception.eventId, exception.occurrenceDate), exception);
  }

  const occurrences: Occurrence[] = [];
  for (const event of events) {
    const duration = eventDurationDays(event);
    const repeats = event.rrule !== null;
    const dates = repeats
      ? occurrenceDatesInRange(event.startDate, duration, event.rrule, from, to)
      : event.startDate <= to && event.endDate >= from
        ? [event.startDate]
        : [];
    for (const date of dates) {
      const key = exceptionKey(event.id, date);
      const exception = repeats ? exceptionsByKey.get(key) : undefined;
      if (exception?.isCancelled) continue;
      occurrences.push({
        key,
        event,
        startDate: date,
        endDate: duration === 0 ? date : addDays(date, duration),
        isDone: repeats ? (exception?.isDone ?? false) : event.isDone,
      });
    }
  }
  return occurrences;
}

const russianOrder = new Intl.Collator('ru');

/** The one order of every list of occurrences and of the month grid. */
export function compareOccurrences(a: Occurrence, b: Occurrence): number {
  if (a.startDate !== b.startDate) return a.startDate < b.startDate ? -1 : 1;
  const longer = eventDurationDays(b.event) - eventDurationDays(a.event);
  if (longer !== 0) return longer;
  const aTimed = a.event.startTime !== null;
  const bTimed = b.event.startTime !== null;
  if (aTimed !== bTimed) return aTimed ? 1 : -1;
  if (aTimed && a.event.startTime !== b.event.startTime) {
    return (a.event.startTime ?? '') < (b.event.startTime ?? '') ? -1 : 1;
  }
  return russianOrder.compare(a.event.title, b.event.title);
}
