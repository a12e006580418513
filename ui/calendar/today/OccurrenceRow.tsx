import { Check } from 'lucide-react';
import { useNavigate } from 'react-router';
import { openOccurrence, toggleOccurrenceDone } from '../occurrenceActions';
import { eventColor } from '../occurrences';
import type { Occurrence } from '../records';
import { shortDayLabel, timeText } from './dayText';

/** One item of the day's plan or of the days ahead; `showDate` labels it with its day, not its time. */
export function OccurrenceRow({ occurrence, showDate }: { occurrence: Occurrence; showDate: boolean }) {
  const navigate = useNavigate();
  const { event, card, isDone } = occurrence;
  const color = eventColor(event);
  const label = showDate ? shortDayLabel(occurrence.startDate) : card ? 'Срок' : timeText(event);

  return (
    <li className="occurrence-row">
      {event.kind === 'task' ? (
        <button
          type="button"
          className={isDone ? 'occurrence-tick is-done' : 'occurrence-tick'}
          style={isDone ? { borderColor: color, background: color } : { borderColor: color }}
          aria-label={isDone ? 'Отметить невыполненной' : 'Отметить выполненной'}
          title={isDone ? 'Отметить невыполненной' : 'Отметить выполненной'}
          onClick={() => void toggleOccurrenceDone(occurrence)}
        >
          {isDone ? <Check size={12} strokeWidth={3} aria-hidden /> : null}
        </button>
      ) : (
        <span className="occurrence-dot" style={{ background: color }} aria-hidden />
      )}
      <button
        type="button"
        className="occurrence-open"
        onClick={() => {
          openOccurrence(occurrence, (path) => void navigate(path));
        }}
      >
        <span className="occurrence-label">{label}</span>
        <span className={isDone ? 'occurrence-title is-done' : 'occurrence-title'}>{event.title}</span>
        {card ? <span className="occurrence-board">{event.description}</span> : null}
      </button>
    </li>
  );
}
