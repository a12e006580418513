import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useMemo } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import { IconButton, todayPath } from '../../shared';
import { addDays } from '../calendarDates';
import { compareOccurrences } from '../occurrences';
import { useOccurrences } from '../useOccurrences';
import { DailyNoteSection } from './DailyNoteSection';
import { DayNotesPanel } from './DayNotesPanel';
import { dayPagePath, daySubtitle, dayTitle, shownDayOf } from './dayText';
import { NextDaysPanel } from './NextDaysPanel';
import { OverduePanel } from './OverduePanel';
import { PlanPanel } from './PlanPanel';
import { RecentNotesPanel } from './RecentNotesPanel';
import { useToday } from './useToday';
import './today.css';

/** The start page: one day's note beside its plan, what is overdue, and what comes next. */
export function TodayPage() {
  const navigate = useNavigate();
  const [searchParams] = useSearchParams();
  const today = useToday();
  const date = shownDayOf(searchParams.get('date'), today);
  const isToday = date === today;
  const loadedPlan = useOccurrences(date, date);
  const plan = useMemo(() => loadedPlan && [...loadedPlan].sort(compareOccurrences), [loadedPlan]);

  // Stepping through days is one visit: Back leaves the page rather than walking the days again.
  const goTo = (next: string) => void navigate(dayPagePath(next, today, todayPath), { replace: true });

  return (
    <div className="today-page">
      <header className="today-header">
        <div className="today-heading">
          <h1 className="today-title">{dayTitle(date, today)}</h1>
          <p className="today-subtitle">{daySubtitle(date, today)}</p>
        </div>
        <div className="today-nav">
          {isToday ? null : (
            <button
              type="button"
              className="today-back-button"
              onClick={() => {
                goTo(today);
              }}
            >
              Сегодня
            </button>
          )}
          <IconButton
            label="Предыдущий день"
            onClick={() => {
              goTo(addDays(date, -1));
            }}
          >
            <ChevronLeft size={20} aria-hidden />
          </IconButton>
          <IconButton
            label="Следующий день"
            onClick={() => {
              goTo(addDays(date, 1));
            }}
          >
            <ChevronRight size={20} aria-hidden />
          </IconButton>
        </div>
      </header>
      <div className="today-body">
        <DailyNoteSection date={date} />
        <div className="today-side">
          <PlanPanel date={date} plan={plan} />
          {isToday ? <OverduePanel today={today} /> : null}
          <DayNotesPanel date={date} plan={plan} />
          <NextDaysPanel date={date} />
          <RecentNotesPanel />
        </div>
      </div>
    </div>
  );
}
