export {
  bumpCalendar,
  openEventEditor,
  useCalendarStore,
  type CalendarStore,
  type EventEditorRequest,
  type EventKind,
} from './calendarStore';
