import { StickyNote } from 'lucide-react';
import { keepPressHere } from './keepPressHere';

interface DayCellProps {
  date: string;
  isInMonth: boolean;
  isToday: boolean;
  isSelected: boolean;
  /** Distinct notes of the day; the badge shows only when there are any. */
  noteCount: number;
  onOpen: (date: string) => void;
  onPress: (date: string) => void;
}

/** The background of one day in a week row, with its number and its notes badge. */
export function DayCell({ date, isInMonth, isToday, isSelected, noteCount, onOpen, onPress }: DayCellProps) {
  const classes = ['month-day', isInMonth ? 'month-day-in-month' : 'month-day-other-month'];
  if (isToday) classes.push('month-day-today');
  if (isSelected) classes.push('month-day-selected');
  const open = () => {
    onOpen(date);
  };

  return (
    <div
      className={classes.join(' ')}
      data-date={date}
      onMouseDown={(event) => {
        if (event.button !== 0) return;
        // Keeps the focus where it was and stops the browser from starting a text selection.
        event.preventDefault();
        onPress(date);
      }}
    >
      {noteCount > 0 ? (
        <button
          type="button"
          className="month-day-notes"
          title="Заметки дня"
          onMouseDown={keepPressHere}
          onClick={open}
        >
          <StickyNote size={12} aria-hidden />
          {noteCount}
        </button>
      ) : null}
      <button
        type="button"
        className="month-day-number"
        title="Все события дня"
        aria-current={isToday ? 'date' : undefined}
        onMouseDown={keepPressHere}
        onClick={open}
      >
        {Number(date.slice(8, 10))}
      </button>
    </div>
  );
}
