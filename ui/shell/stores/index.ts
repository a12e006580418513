export { createBoardsStore, refreshBoards, useBoardsStore, type BoardsStore } from './boardsStore';
export {
  bumpCalendar,
  openEventEditor,
  useCalendarStore,
  type CalendarStore,
  type EventEditorRequest,
  type EventKind,
} from './calendarStore';
export {
  createNotesStore,
  refreshNotes,
  useNotesStore,
  type NotesLists,
  type NotesLoaders,
  type NotesStore,
} from './notesStore';
export { useSearchStore, type SearchStore } from './searchStore';
