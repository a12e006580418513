export { addDays, addMonthsExact, daysBetween, formatCalendarDate, todayDate } from './calendarDates';
export {
  bumpCalendar,
  openEventEditor,
  useCalendarStore,
  type CalendarStore,
  type EventEditorRequest,
  type EventKind,
} from './calendarStore';
export {
  compareOccurrences,
  eventColor,
  eventDurationDays,
  expandOccurrences,
  KIND_COLORS,
} from './occurrences';
export type {
  CalendarEvent,
  DayNoteEntry,
  EventException,
  EventFields,
  LinkTarget,
  NoteCalendarLink,
  Occurrence,
  RepeatFrequency,
  RepeatRule,
  Weekday,
} from './records';
export {
  occurrenceDatesInRange,
  parseRepeatRule,
  repeatCandidates,
  serializeRepeatRule,
  WEEKDAYS,
} from './repeatRules';
export { useOccurrences } from './useOccurrences';
