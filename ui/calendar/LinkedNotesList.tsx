import { CalendarDays, FileText } from 'lucide-react';
import { Link } from 'react-router';
import { notePath } from '../shared';
import type { DayNoteEntry } from './records';
import './linkedNotes.css';

/** One entry per note, at the place of its first entry and described by its last. */
export function distinctNoteEntries(entries: readonly DayNoteEntry[]): DayNoteEntry[] {
  const byNote = new Map<string, DayNoteEntry>();
  // A Map keeps a key at its first insertion when its value is replaced.
  for (const entry of entries) byNote.set(entry.noteId, entry);
  return [...byNote.values()];
}

/** The notes of a day or an event; `onOpen` runs before going to the note (to close a dialog, say). */
export function LinkedNotesList({
  entries,
  onOpen,
}: {
  entries: readonly DayNoteEntry[];
  onOpen?: () => void;
}) {
  return (
    <ul className="linked-notes">
      {distinctNoteEntries(entries).map((entry) => (
        <li key={entry.noteId}>
          <Link to={notePath(entry.noteId)} className="linked-notes-row" onClick={onOpen}>
            {entry.isDaily ? (
              <CalendarDays size={16} aria-hidden="true" className="linked-notes-icon" />
            ) : (
              <FileText size={16} aria-hidden="true" className="linked-notes-icon" />
            )}
            <span className="linked-notes-title">
              {entry.isDaily ? 'Дневная заметка' : entry.title || 'Без названия'}
            </span>
          </Link>
        </li>
      ))}
    </ul>
  );
}
