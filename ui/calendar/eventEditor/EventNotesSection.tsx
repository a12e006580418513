import { useEffect, useId, useState } from 'react';
import { useNavigate } from 'react-router';
import { useNotesStore } from '../../notes';
import { notePath } from '../../shared';
import { useCalendarStore } from '../calendarStore';
import { LinkedNotesList } from '../LinkedNotesList';
import { createLinkedNote } from '../noteLinkActions';
import { listEventNotes } from '../noteLinkRepository';
import type { CalendarEvent, DayNoteEntry } from '../records';

/** The notes linked to the event, and a new one made for it; both leave the dialog for the note. */
export function EventNotesSection({ event, onLeave }: { event: CalendarEvent; onLeave: () => void }) {
  const headingId = useId();
  const navigate = useNavigate();
  const version = useCalendarStore((state) => state.version);
  const notes = useNotesStore((state) => state.notes);
  const [entries, setEntries] = useState<DayNoteEntry[]>();

  useEffect(() => {
    let isCurrent = true;
    void listEventNotes([event.id]).then((found) => {
      if (isCurrent) setEntries(found);
    });
    return () => {
      isCurrent = false;
    };
  }, [event.id, version, notes]);

  const createNote = async () => {
    const noteId = await createLinkedNote(event.title, { eventId: event.id });
    onLeave();
    await navigate(notePath(noteId));
  };

  return (
    <section className="event-notes" aria-labelledby={headingId}>
      <div className="event-notes-header">
        <h3 id={headingId} className="event-notes-heading">
          Заметки
        </h3>
        <button type="button" className="dialog-button" onClick={() => void createNote()}>
          Создать заметку
        </button>
      </div>
      {entries === undefined ? null : entries.length === 0 ? (
        <p className="event-notes-empty">
          Нет связанных заметок. Привязать существующую можно из самой заметки.
        </p>
      ) : (
        <LinkedNotesList entries={entries} onOpen={onLeave} />
      )}
    </section>
  );
}
