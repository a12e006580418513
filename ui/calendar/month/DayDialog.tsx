import { CalendarArrowUp, FilePlus, Plus, X } from 'lucide-react';
import { useEffect, useId, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { IconButton, ModalBackdrop, notePath, todayPath } from '../../shared';
import { formatCalendarDate } from '../calendarDates';
import { openEventEditor, useCalendarStore } from '../calendarStore';
import { LinkedNotesList } from '../LinkedNotesList';
import { createLinkedNote } from '../noteLinkActions';
import type { DayNoteEntry, Occurrence } from '../records';
import { capitalised } from './monthRows';
import { OccurrenceChip } from './OccurrenceChip';
import { useEventNotes } from './useDayNotes';

interface DayDialogProps {
  date: string;
  /** The day's items, already in calendar order. */
  occurrences: readonly Occurrence[];
  dayNotes: readonly DayNoteEntry[];
  onClose: () => void;
}

/** Everything of one day: its items, its notes and the linked notes of its items, and what to add. */
export function DayDialog({ date, occurrences, dayNotes, onClose }: DayDialogProps) {
  const navigate = useNavigate();
  const titleId = useId();
  const panel = useRef<HTMLDivElement>(null);
  const [creating, setCreating] = useState(false);
  const eventIds = useMemo(
    () => [...new Set(occurrences.map((occurrence) => occurrence.event.id))],
    [occurrences],
  );
  const eventNotes = useEventNotes(eventIds);
  const notes = [...dayNotes, ...(eventNotes ?? [])];

  useEffect(() => {
    panel.current?.focus();
  }, []);

  useEffect(() => {
    // Listened for on the window: after the event editor opened from an item has closed, the focus is
    // no longer inside this dialog, and Escape must still close it.
    const closeOnEscape = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      // An editor open above this dialog takes its own Escape.
      if (useCalendarStore.getState().editor !== null) return;
      onClose();
    };
    window.addEventListener('keydown', closeOnEscape);
    return () => {
      window.removeEventListener('keydown', closeOnEscape);
    };
  }, [onClose]);

  const createNote = async () => {
    // A second press while the first note is being made would make two.
    if (creating) return;
    setCreating(true);
    try {
      const id = await createLinkedNote(`Заметка — ${formatCalendarDate(date, 'd MMMM yyyy')}`, { date });
      onClose();
      await navigate(notePath(id));
    } finally {
      setCreating(false);
    }
  };

  return (
    <ModalBackdrop onDismiss={onClose}>
      <div
        ref={panel}
        className="dialog day-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <div className="day-dialog-header">
          <h2 id={titleId} className="dialog-title day-dialog-title">
            {capitalised(formatCalendarDate(date, 'EEEE, d MMMM'))}
          </h2>
          <IconButton
            label="Открыть день"
            onClick={() => {
              onClose();
              void navigate(todayPath(date));
            }}
          >
            <CalendarArrowUp size={20} aria-hidden />
          </IconButton>
          <IconButton label="Закрыть" onClick={onClose}>
            <X size={20} aria-hidden />
          </IconButton>
        </div>

        {occurrences.length > 0 ? (
          <ul className="day-dialog-items">
            {occurrences.map((occurrence) => (
              <li key={occurrence.key}>
                <OccurrenceChip occurrence={occurrence} />
              </li>
            ))}
          </ul>
        ) : (
          <p className="day-dialog-empty">Событий нет</p>
        )}

        {notes.length > 0 ? (
          <section className="day-dialog-notes">
            <h3 className="day-dialog-heading">Заметки</h3>
            <LinkedNotesList entries={notes} onOpen={onClose} />
          </section>
        ) : null}

        <div className="dialog-actions day-dialog-actions">
          <button
            type="button"
            className="dialog-button day-dialog-button"
            onClick={() => {
              onClose();
              openEventEditor({ defaults: { startDate: date, endDate: date } });
            }}
          >
            <Plus size={18} aria-hidden />
            Событие
          </button>
          <button
            type="button"
            className="dialog-button day-dialog-button"
            disabled={creating}
            onClick={() => void createNote()}
          >
            <FilePlus size={18} aria-hidden />
            Заметка
          </button>
        </div>
      </div>
    </ModalBackdrop>
  );
}
