import { CalendarClock, CalendarDays, CalendarPlus, CircleCheck, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { todayPath } from '../shared';
import { formatCalendarDate, todayDate } from './calendarDates';
import { openEventEditor, useCalendarStore } from './calendarStore';
import { linkNote, unlinkNote } from './noteLinkActions';
import { listNoteLinks } from './noteLinkRepository';
import { compareOccurrences } from './occurrences';
import type { LinkTarget, NoteCalendarLink } from './records';
import { useOccurrences } from './useOccurrences';
import './noteCalendarPanel.css';

/**
 * The days and events a note is linked to, under its tags. While the note is in the trash
 * (`disabled`) the links are shown but cannot be changed.
 */
export function NoteCalendarPanel({ noteId, disabled }: { noteId: string; disabled: boolean }) {
  const navigate = useNavigate();
  const version = useCalendarStore((state) => state.version);
  const [links, setLinks] = useState<NoteCalendarLink[]>();
  const [picking, setPicking] = useState(false);

  useEffect(() => {
    let isCurrent = true;
    void listNoteLinks(noteId).then((found) => {
      if (isCurrent) setLinks(found);
    });
    return () => {
      isCurrent = false;
    };
  }, [noteId, version]);

  if (links === undefined || (disabled && links.length === 0)) return null;

  const openLink = (link: NoteCalendarLink) => {
    if (link.eventId !== null) {
      openEventEditor({ eventId: link.eventId, occurrenceDate: link.eventStartDate ?? undefined });
    } else if (link.date !== null) {
      void navigate(todayPath(link.date));
    }
  };

  return (
    <div className="note-calendar-panel">
      {links.map((link) => (
        <span key={link.id} className="note-calendar-chip">
          <button
            type="button"
            className="note-calendar-chip-main"
            onClick={() => {
              openLink(link);
            }}
          >
            {link.eventId !== null ? (
              <CalendarClock size={14} aria-hidden />
            ) : (
              <CalendarDays size={14} aria-hidden />
            )}
            <span className="note-calendar-chip-text">
              {link.eventId !== null ? link.eventTitle : formatCalendarDate(link.date ?? '', 'd MMMM yyyy')}
            </span>
          </button>
          {disabled ? null : (
            <button
              type="button"
              className="note-calendar-chip-remove"
              aria-label="Отвязать"
              title="Отвязать"
              onClick={() => void unlinkNote(link.id)}
            >
              <X size={12} aria-hidden />
            </button>
          )}
        </span>
      ))}
      {disabled ? null : (
        <span className="note-calendar-picker-anchor">
          <button
            type="button"
            className="note-calendar-add"
            aria-expanded={picking}
            onClick={() => {
              setPicking((open) => !open);
            }}
          >
            <CalendarPlus size={14} aria-hidden />К календарю
          </button>
          {picking ? (
            <LinkPicker
              onClose={() => {
                setPicking(false);
              }}
              onPick={(target) => {
                setPicking(false);
                void linkNote(noteId, target);
              }}
            />
          ) : null}
        </span>
      )}
    </div>
  );
}

/** A day, and the events of that day, to link the note to. */
function LinkPicker({ onClose, onPick }: { onClose: () => void; onPick: (target: LinkTarget) => void }) {
  const panelRef = useRef<HTMLDivElement>(null);
  const [date, setDate] = useState(todayDate);
  // Cards are left out: a note linked to one could not be shown or unlinked on its page.
  const items = useOccurrences(date, date)
    ?.filter((occurrence) => !occurrence.card)
    .sort(compareOccurrences);

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      const anchor = panelRef.current?.parentElement;
      if (anchor && !anchor.contains(event.target as Node)) onClose();
    };
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      onClose();
    };
    document.addEventListener('mousedown', onPress, true);
    document.addEventListener('keydown', onKeyDown, true);
    return () => {
      document.removeEventListener('mousedown', onPress, true);
      document.removeEventListener('keydown', onKeyDown, true);
    };
  }, [onClose]);

  return (
    <div
      ref={panelRef}
      className="note-calendar-picker elevated-panel"
      role="dialog"
      aria-label="К календарю"
    >
      <input
        type="date"
        aria-label="День"
        value={date}
        onChange={(event) => {
          if (event.target.value !== '') setDate(event.target.value);
        }}
      />
      <button
        type="button"
        className="note-calendar-picker-day"
        onClick={() => {
          onPick({ date });
        }}
      >
        Привязать к дню
      </button>
      {items && items.length > 0 ? (
        <>
          <p className="note-calendar-picker-hint">или к событию этого дня</p>
          {items.map((occurrence) => (
            <button
              key={occurrence.key}
              type="button"
              className="note-calendar-picker-item"
              onClick={() => {
                onPick({ eventId: occurrence.event.id });
              }}
            >
              {occurrence.event.kind === 'task' ? (
                <CircleCheck size={14} aria-hidden />
              ) : (
                <CalendarClock size={14} aria-hidden />
              )}
              <span className="note-calendar-picker-title">{occurrence.event.title}</span>
              {occurrence.event.startTime !== null ? (
                <span className="note-calendar-picker-time">{occurrence.event.startTime}</span>
              ) : null}
            </button>
          ))}
        </>
      ) : null}
    </div>
  );
}
