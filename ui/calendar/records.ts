import type { EventKind } from './calendarStore';

/** One row of `events`. Dates are local calendar dates "yyyy-MM-dd", times "HH:mm". */
export interface CalendarEvent {
  id: string;
  kind: EventKind;
  title: string;
  description: string;
  startDate: string;
  /** Never before `startDate`. */
  endDate: string;
  /** Null for an all-day event. */
  startTime: string | null;
  /** Null for all-day events and for timed events without an end. */
  endTime: string | null;
  /** Null means the kind's colour. */
  color: string | null;
  /** Only meaningful while the event does not repeat. */
  isDone: boolean;
  /** Set means repeating, even when the text cannot be read. */
  rrule: string | null;
  createdAt: number;
  updatedAt: number;
  deletedAt: number | null;
}

/** What the editor writes: the whole event but its identity, done flag and record times. */
export type EventFields = Pick<
  CalendarEvent,
  'kind' | 'title' | 'description' | 'startDate' | 'endDate' | 'startTime' | 'endTime' | 'color' | 'rrule'
>;

/** A per-date override of a repeating event. */
export interface EventException {
  eventId: string;
  /** Start date of the occurrence it overrides. */
  occurrenceDate: string;
  isCancelled: boolean;
  isDone: boolean;
}

export type Weekday = 'MO' | 'TU' | 'WE' | 'TH' | 'FR' | 'SA' | 'SU';

export type RepeatFrequency = 'DAILY' | 'WEEKLY' | 'MONTHLY' | 'YEARLY';

/** The readable part of a stored rule; everything else in the text is ignored. */
export interface RepeatRule {
  freq: RepeatFrequency;
  /** At least 1. */
  interval: number;
  byDay?: Weekday[];
  /** Inclusive last date. */
  until?: string;
  count?: number;
}

/** One dated appearance of an event or of a kanban card with a due date; never stored. */
export interface Occurrence {
  /** Event id ":" start date; "card:" and the card id for a card. */
  key: string;
  event: CalendarEvent;
  startDate: string;
  endDate: string;
  isDone: boolean;
  /** Only for cards. */
  card?: { id: string; boardId: string };
}

/** A note's link as its page lists it; the event fields are null for a day link. */
export interface NoteCalendarLink {
  id: string;
  date: string | null;
  eventId: string | null;
  eventTitle: string | null;
  eventStartDate: string | null;
}

/** A note listed under a day or an event. */
export interface DayNoteEntry {
  noteId: string;
  title: string;
  /** The day it is listed under; null when listed through an event. */
  date: string | null;
  eventId: string | null;
  isDaily: boolean;
}

/** What a note is linked to: a day or an event (a whole series). */
export type LinkTarget = { date: string } | { eventId: string };
