export { addDays, addMonthsExact, daysBetween, formatCalendarDate, todayDate } from './calendarDates';
export {
  bumpCalendar,
  openEventEditor,
  useCalendarStore,
  type CalendarStore,
  type EventEditorRequest,
  type EventKind,
} from './calendarStore';
export { connectDueCards, type DueCardSource } from './dueCardSource';
export {
  confirmDeleteOccurrence,
  confirmDeleteSeries,
  EventEditorHost,
  repeatChoiceLabels,
  repeatChoiceOf,
  ruleForChoice,
  type RepeatChoice,
} from './eventEditor';
export {
  cancelOccurrence,
  createEvent,
  deleteEventSeries,
  getEvent,
  listOverdueTasks,
  loadEventsInRange,
  setOccurrenceDone,
  updateEvent,
  upsertEventException,
  type ExceptionFlag,
} from './eventRepository';
export { distinctNoteEntries, LinkedNotesList } from './LinkedNotesList';
export { NoteCalendarPanel } from './NoteCalendarPanel';
export { createLinkedNote, linkNote, unlinkNote } from './noteLinkActions';
export {
  addNoteLink,
  ensureDailyNote,
  listDayNotes,
  listEventNotes,
  listNoteLinks,
  removeNoteLink,
} from './noteLinkRepository';
export { loadOccurrences, openOccurrence, toggleOccurrenceDone } from './occurrenceActions';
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
/** The month calendar, loaded when it is first shown. */
export const loadCalendarPage = () => import('./month');
export { TodayPage } from './today';
