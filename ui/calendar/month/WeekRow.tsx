import { useMemo, type MouseEvent, type Ref } from 'react';
import { addDays } from '../calendarDates';
import type { DayNoteEntry, Occurrence } from '../records';
import { DayCell } from './DayCell';
import { keepPressHere } from './keepPressHere';
import { OccurrenceChip } from './OccurrenceChip';
import { DAY_HEADER_HEIGHT, fitWeekLanes, LANE_HEIGHT, layoutWeekLanes } from './weekLanes';

const WEEK_COLUMNS = [0, 1, 2, 3, 4, 5, 6] as const;

interface WeekRowProps {
  monday: string;
  /** "yyyy-MM" of the shown month: days of other months are dimmed. */
  month: string;
  today: string;
  occurrences: readonly Occurrence[];
  /** How many lanes of items the row has room for. */
  lanes: number;
  /** First and last day of the drag selection, when there is one. */
  selection: { from: string; to: string } | null;
  dayNotes: ReadonlyMap<string, readonly DayNoteEntry[]> | undefined;
  rowRef?: Ref<HTMLDivElement>;
  onOpenDay: (date: string) => void;
  onPressDay: (date: string) => void;
  /** The pointer is over this day (over its cell or over an item drawn on it). */
  onPointDay: (date: string) => void;
}

/** Position and width of columns startCol … startCol + span − 1 as shares of the row's width. */
function columnsStyle(startCol: number, span: number, lane: number) {
  return {
    top: DAY_HEADER_HEIGHT + lane * LANE_HEIGHT,
    left: `${(startCol / 7) * 100}%`,
    width: `${(span / 7) * 100}%`,
  };
}

function distinctNoteCount(entries: readonly DayNoteEntry[] | undefined): number {
  return entries ? new Set(entries.map((entry) => entry.noteId)).size : 0;
}

/** One week of the month: seven day cells with the week's items laid over them in lanes. */
export function WeekRow(props: WeekRowProps) {
  const { monday, month, today, occurrences, lanes, selection, dayNotes, rowRef } = props;
  const { onOpenDay, onPressDay, onPointDay } = props;
  const placed = useMemo(() => layoutWeekLanes(occurrences, monday), [occurrences, monday]);
  const fitted = fitWeekLanes(placed, lanes);
  const days = WEEK_COLUMNS.map((column) => addDays(monday, column));

  const pointAt = (event: MouseEvent<HTMLDivElement>) => {
    if (selection === null) return;
    const box = event.currentTarget.getBoundingClientRect();
    const column = Math.min(6, Math.max(0, Math.floor(((event.clientX - box.left) / box.width) * 7)));
    onPointDay(days[column] ?? monday);
  };

  return (
    <div className="month-week" ref={rowRef} onMouseMove={pointAt}>
      <div className="month-week-days">
        {days.map((date) => (
          <DayCell
            key={date}
            date={date}
            isInMonth={date.startsWith(month)}
            isToday={date === today}
            isSelected={selection !== null && date >= selection.from && date <= selection.to}
            noteCount={distinctNoteCount(dayNotes?.get(date))}
            onOpen={onOpenDay}
            onPress={onPressDay}
          />
        ))}
      </div>
      {fitted.shown.map((item) => (
        <div
          key={item.occurrence.key}
          className={[
            'month-item',
            item.continuesBefore ? 'month-item-from-before' : '',
            item.continuesAfter ? 'month-item-on-after' : '',
          ].join(' ')}
          style={columnsStyle(item.startCol, item.span, item.lane)}
        >
          <OccurrenceChip
            occurrence={item.occurrence}
            continuesBefore={item.continuesBefore}
            continuesAfter={item.continuesAfter}
          />
        </div>
      ))}
      {fitted.overflowLane === null
        ? null
        : WEEK_COLUMNS.map((column) => {
            const hidden = fitted.hiddenPerDay[column] ?? 0;
            if (hidden === 0) return null;
            const date = days[column] ?? monday;
            return (
              <div
                key={date}
                className="month-item"
                style={columnsStyle(column, 1, fitted.overflowLane ?? 0)}
              >
                <button
                  type="button"
                  className="month-more"
                  onMouseDown={keepPressHere}
                  onClick={() => {
                    onOpenDay(date);
                  }}
                >
                  +{hidden} ещё
                </button>
              </div>
            );
          })}
    </div>
  );
}
