import type { KeyboardEvent, SyntheticEvent } from 'react';
import { useNavigate } from 'react-router';
import { notePath } from '../shared';

export function displayTitle(title: string): string {
  return title.trim() === '' ? 'Без названия' : title;
}

// The row's own buttons act alone: they neither open the note nor start a drag of it.
export function keepToButton(event: SyntheticEvent) {
  event.stopPropagation();
}

/** A whole list row that opens its note on a click or on Enter, named by the note's title. */
export function useNoteRowLink(noteId: string, title: string) {
  const navigate = useNavigate();
  const open = () => void navigate(notePath(noteId));
  return {
    role: 'link',
    tabIndex: 0,
    'aria-label': title,
    onClick: open,
    onKeyDown: (event: KeyboardEvent) => {
      // Enter on a focused button inside the row belongs to that button.
      if (event.key === 'Enter' && event.target === event.currentTarget) open();
    },
  } as const;
}
