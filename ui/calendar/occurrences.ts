import { daysBetween, formatDay, parseDay } from './calendarDates';
import type { EventKind } from './calendarStore';
import type { CalendarEvent, EventException, Occurrence, RepeatRule } from './records';
import { occurrenceDatesInRange, occurrenceDaysInRange, parseRepeatRule } from './repeatRules';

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

/**
 * Parsed rules by their text. An expansion reads every repeating event's rule, and a calendar holds
 * few distinct rules; the parsed rules are frozen, being shared.
 */
const parsedRules = new Map<string, Readonly<RepeatRule> | undefined>();
const PARSED_RULES_KEPT = 1_000;

function sharedRule(text: string): Readonly<RepeatRule> | undefined {
  if (parsedRules.has(text)) return parsedRules.get(text);
  const rule = parseRepeatRule(text);
  if (rule?.byDay) Object.freeze(rule.byDay);
  if (parsedRules.size >= PARSED_RULES_KEPT) parsedRules.clear();
  parsedRules.set(text, rule && Object.freeze(rule));
  return rule;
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
  const exceptionsByEvent = new Map<string, Map<string, EventException>>();
  for (const exception of exceptions) {
    let byDate = exceptionsByEvent.get(exception.eventId);
    if (!byDate) {
      byDate = new Map();
      exceptionsByEvent.set(exception.eventId, byDate);
    }
    byDate.set(exception.occurrenceDate, exception);
  }
  const fromDay = parseDay(from);
  const toDay = parseDay(to);

  const occurrences: Occurrence[] = [];
  for (const event of events) {
    const duration = eventDurationDays(event);
    if (event.rrule === null) {
      if (event.startDate <= to && event.endDate >= from) {
        occurrences.push({
          key: `${event.id}:${event.startDate}`,
          event,
          startDate: event.startDate,
          endDate: event.endDate < event.startDate ? event.startDate : event.endDate,
          isDone: event.isDone,
        });
      }
      continue;
    }

    const byDate = exceptionsByEvent.get(event.id);
    const add = (startDate: string, endDate: string) => {
      const exception = byDate?.get(startDate);
      if (exception?.isCancelled) return;
      occurrences.push({
        key: `${event.id}:${startDate}`,
        event,
        startDate,
        endDate,
        isDone: exception?.isDone ?? false,
      });
    };
    const rule = sharedRule(event.rrule);
    const startDay = parseDay(event.startDate);
    if (rule && !Number.isNaN(startDay + fromDay + toDay)) {
      for (const day of occurrenceDaysInRange(startDay, duration, rule, fromDay, toDay)) {
        add(formatDay(day), formatDay(day + duration));
      }
    } else {
      // Unreadable, or with a broken date: shown once as stored, if at all.
      for (const date of occurrenceDatesInRange(event.startDate, duration, event.rrule, from, to)) {
        add(date, duration === 0 ? date : event.endDate);
      }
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
