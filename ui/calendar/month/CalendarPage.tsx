import { ChevronLeft, ChevronRight, Plus } from 'lucide-react';
import { useSearchParams } from 'react-router';
import { IconButton } from '../../shared';
import { todayDate } from '../calendarDates';
import { openEventEditor } from '../calendarStore';
import { MonthGrid } from './MonthGrid';
import { monthOfDate, monthTitle, parseMonthParam, shiftMonth } from './monthRows';
import './calendarMonth.css';

/** The month calendar at /calendar (and /calendar?month=YYYY-MM). */
export function CalendarPage() {
  const [params, setParams] = useSearchParams();
  const today = todayDate();
  const month = parseMonthParam(params.get('month')) ?? monthOfDate(today);

  // Paging through months is not a trail worth walking back through with the Back button.
  const show = (shown: string) => {
    setParams({ month: shown }, { replace: true });
  };

  return (
    <div className="calendar-page">
      <div className="calendar-toolbar">
        <button
          type="button"
          className="calendar-today-button"
          onClick={() => {
            show(monthOfDate(todayDate()));
          }}
        >
          Сегодня
        </button>
        <IconButton
          label="Предыдущий месяц"
          onClick={() => {
            show(shiftMonth(month, -1));
          }}
        >
          <ChevronLeft size={20} aria-hidden />
        </IconButton>
        <IconButton
          label="Следующий месяц"
          onClick={() => {
            show(shiftMonth(month, 1));
          }}
        >
          <ChevronRight size={20} aria-hidden />
        </IconButton>
        <h1 className="calendar-title">{monthTitle(month)}</h1>
        <button
          type="button"
          className="calendar-new-button"
          onClick={() => {
            const day = todayDate();
            openEventEditor({ defaults: { startDate: day, endDate: day } });
          }}
        >
          <Plus size={18} aria-hidden />
          Событие
        </button>
      </div>
      <MonthGrid month={month} />
    </div>
  );
}
