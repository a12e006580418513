export type BoardKind = 'kanban' | 'drawing' | 'diagram';

/** A row of the board list; the saved scene is left out, only the drawing editors read it. */
export interface Board {
  id: string;
  kind: BoardKind;
  title: string;
  tagIds: string[];
  createdAt: number;
  updatedAt: number;
}

export interface KanbanColumn {
  id: string;
  boardId: string;
  title: string;
  sortOrder: number;
}

export interface KanbanCard {
  id: string;
  boardId: string;
  columnId: string;
  title: string;
  description: string;
  /** "yyyy-MM-dd", or null when the card has no due date. */
  dueDate: string | null;
  isDone: boolean;
  sortOrder: number;
  tagIds: string[];
  createdAt: number;
  updatedAt: number;
}

/** A card with a due date, as the calendar and the Today page list it. */
export interface DueCard {
  id: string;
  boardId: string;
  boardTitle: string;
  title: string;
  dueDate: string;
  isDone: boolean;
}

/**
 * The one-day, all-day, one-off task a due card stands as among calendar events; its fields are
 * those of a calendar event, so calendar views treat it like any other task.
 */
export interface CardTaskEvent {
  id: string;
  kind: 'task';
  title: string;
  description: string;
  startDate: string;
  endDate: string;
  startTime: null;
  endTime: null;
  color: string;
  isDone: boolean;
  rrule: null;
  createdAt: 0;
  updatedAt: 0;
  deletedAt: null;
}

/** A due card as a dated calendar occurrence; `card` says where to open or tick it. */
export interface CardOccurrence {
  key: string;
  event: CardTaskEvent;
  startDate: string;
  endDate: string;
  isDone: boolean;
  card: { id: string; boardId: string };
}
