import { create } from 'zustand';

export type EventKind = 'meeting' | 'task';

/** What the event editor opens with: an existing event, or starting values for a new one. */
export interface EventEditorRequest {
  eventId?: string;
  /** Start date of the occurrence a repeating event was opened from. */
  occurrenceDate?: string;
  defaults?: { kind?: EventKind; startDate?: string; endDate?: string };
}

export interface CalendarStore {
  /** Grows by one after every calendar write; views reload when it changes. */
  version: number;
  editor: EventEditorRequest | null;
  bump: () => void;
  openEditor: (request: EventEditorRequest) => void;
  closeEditor: () => void;
}

export const useCalendarStore = create<CalendarStore>()((set) => ({
  version: 0,
  editor: null,
  bump: () => {
    set((state) => ({ version: state.version + 1 }));
  },
  openEditor: (editor) => {
    set({ editor });
  },
  closeEditor: () => {
    set({ editor: null });
  },
}));

export function bumpCalendar(): void {
  useCalendarStore.getState().bump();
}

export function openEventEditor(request: EventEditorRequest): void {
  useCalendarStore.getState().openEditor(request);
}
