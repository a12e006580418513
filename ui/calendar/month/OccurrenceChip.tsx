import { Check, Repeat, SquareKanban } from 'lucide-react';
import type { CSSProperties } from 'react';
import { useNavigate } from 'react-router';
import { openOccurrence, toggleOccurrenceDone } from '../occurrenceActions';
import { eventColor, eventDurationDays } from '../occurrences';
import type { Occurrence } from '../records';
import { keepPressHere } from './keepPressHere';

interface OccurrenceChipProps {
  occurrence: Occurrence;
  /** It began in an earlier week: its left end is cut square. */
  continuesBefore?: boolean;
  /** It goes on into a later week: its right end is cut square. */
  continuesAfter?: boolean;
}

/** A card's tooltip names its board, which is what its synthetic event carries as the description. */
function tooltipOf(occurrence: Occurrence): string {
  const { event } = occurrence;
  return occurrence.card ? `${event.title} — доска «${event.description}»` : event.title;
}

/**
 * One item of the calendar: a filled bar for all-day and multi-day items, a plain line for a timed
 * item of one day. Tasks carry a tick box that marks them without opening them.
 */
export function OccurrenceChip({
  occurrence,
  continuesBefore = false,
  continuesAfter = false,
}: OccurrenceChipProps) {
  const navigate = useNavigate();
  const { event, isDone } = occurrence;
  const isBar = event.startTime === null || eventDurationDays(event) > 0;
  const classes = ['occurrence-chip', isBar ? 'occurrence-chip-bar' : 'occurrence-chip-line'];
  if (isDone) classes.push('occurrence-chip-done');
  if (continuesBefore) classes.push('occurrence-chip-continues-before');
  if (continuesAfter) classes.push('occurrence-chip-continues-after');

  return (
    <div
      className={classes.join(' ')}
      style={{ '--occurrence-color': eventColor(event) } as CSSProperties}
      title={tooltipOf(occurrence)}
      onMouseDown={keepPressHere}
    >
      {event.kind === 'task' ? (
        <button
          type="button"
          role="checkbox"
          aria-checked={isDone}
          aria-label={isDone ? 'Отметить невыполненной' : 'Отметить выполненной'}
          className="occurrence-chip-tick"
          onClick={() => void toggleOccurrenceDone(occurrence)}
        >
          {isDone ? <Check size={10} strokeWidth={3.5} aria-hidden /> : null}
        </button>
      ) : isBar ? null : (
        <span className="occurrence-chip-dot" aria-hidden />
      )}
      <button
        type="button"
        className="occurrence-chip-open"
        onClick={() => {
          openOccurrence(occurrence, (path) => void navigate(path));
        }}
      >
        {!isBar && event.startTime !== null ? (
          <span className="occurrence-chip-time">{event.startTime}</span>
        ) : null}
        <span className="occurrence-chip-title">{event.title}</span>
        {occurrence.card ? (
          <SquareKanban size={12} className="occurrence-chip-sign" aria-hidden />
        ) : event.rrule !== null ? (
          <Repeat size={12} className="occurrence-chip-sign" aria-hidden />
        ) : null}
      </button>
    </div>
  );
}
