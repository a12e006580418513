import { createContext, useContext, type ReactNode } from 'react';

export interface NoteCalendarPanelProps {
  noteId: string;
  /** While the note is in the trash its links are shown but cannot be changed. */
  disabled: boolean;
}

/**
 * Draws the panel of the days and events a note is linked to. The calendar builds on notes, so notes
 * cannot import it: the shell provides it here.
 */
export const NoteCalendarPanelContext = createContext<((props: NoteCalendarPanelProps) => ReactNode) | null>(
  null,
);

export function NoteCalendarSlot(props: NoteCalendarPanelProps) {
  const renderPanel = useContext(NoteCalendarPanelContext);
  return renderPanel ? renderPanel(props) : null;
}
