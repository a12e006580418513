import { useMemo, useState } from 'react';
import { todayDate } from '../calendarDates';
import { openEventEditor } from '../calendarStore';
import { compareOccurrences } from '../occurrences';
import type { DayNoteEntry, Occurrence } from '../records';
import { useOccurrences } from '../useOccurrences';
import { DayDialog } from './DayDialog';
import { monthGridRange, monthWeeks } from './monthRows';
import { useDayNotes } from './useDayNotes';
import { useDaySelection } from './useDaySelection';
import { useRowHeight } from './useRowHeight';
import { fittingLanes } from './weekLanes';
import { WeekRow } from './WeekRow';

const WEEKDAY_HEADERS = [
  { label: 'Пн', isWeekend: false },
  { label: 'Вт', isWeekend: false },
  { label: 'Ср', isWeekend: false },
  { label: 'Чт', isWeekend: false },
  { label: 'Пт', isWeekend: false },
  { label: 'Сб', isWeekend: true },
  { label: 'Вс', isWeekend: true },
] as const;

const NO_OCCURRENCES: readonly Occurrence[] = [];
const NO_NOTES: readonly DayNoteEntry[] = [];

/**
 * The latest answer that has arrived: while another month loads, the days the two grids share keep
 * their items instead of blinking empty.
 */
function useLastArrived<T>(value: T | undefined): T | undefined {
  const [last, setLast] = useState(value);
  if (value !== undefined && value !== last) setLast(value);
  return value ?? last;
}

/** The weeks of one month with their items, the drag-to-create selection and the day dialog. */
export function MonthGrid({ month }: { month: string }) {
  const weeks = useMemo(() => monthWeeks(month), [month]);
  const { from, to } = monthGridRange(month);
  const occurrences = useLastArrived(useOccurrences(from, to)) ?? NO_OCCURRENCES;
  const dayNotes = useLastArrived(useDayNotes(from, to));
  const [rowHeight, measureRow] = useRowHeight();
  const lanes = fittingLanes(rowHeight);
  const today = todayDate();

  const [openDay, setOpenDay] = useState<string | null>(null);
  const selection = useDaySelection(({ from: startDate, to: endDate }) => {
    openEventEditor({ defaults: { startDate, endDate } });
  });

  const dayOccurrences = useMemo(
    () =>
      openDay === null
        ? NO_OCCURRENCES
        : occurrences
            .filter((occurrence) => occurrence.startDate <= openDay && occurrence.endDate >= openDay)
            .sort(compareOccurrences),
    [occurrences, openDay],
  );

  return (
    <>
      <div className="month-grid">
        <div className="month-weekdays" aria-hidden>
          {WEEKDAY_HEADERS.map(({ label, isWeekend }) => (
            <div key={label} className={isWeekend ? 'month-weekday month-weekend' : 'month-weekday'}>
              {label}
            </div>
          ))}
        </div>
        <div className="month-weeks">
          {weeks.map((monday, index) => (
            <WeekRow
              key={monday}
              monday={monday}
              month={month}
              today={today}
              occurrences={occurrences}
              lanes={lanes}
              selection={selection.range}
              dayNotes={dayNotes}
              rowRef={index === 0 ? measureRow : undefined}
              onOpenDay={setOpenDay}
              onPressDay={selection.press}
              onPointDay={selection.point}
            />
          ))}
        </div>
      </div>
      {openDay === null ? null : (
        <DayDialog
          date={openDay}
          occurrences={dayOccurrences}
          dayNotes={dayNotes?.get(openDay) ?? NO_NOTES}
          onClose={() => {
            setOpenDay(null);
          }}
        />
      )}
    </>
  );
}
