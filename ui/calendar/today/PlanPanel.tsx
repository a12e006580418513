import { CalendarPlus } from 'lucide-react';
import { IconButton } from '../../shared';
import { openEventEditor } from '../calendarStore';
import type { Occurrence } from '../records';
import { OccurrenceRow } from './OccurrenceRow';
import { TodayPanel } from './TodayPanel';

/** The day's items in calendar order; `plan` is undefined until they have loaded. */
export function PlanPanel({ date, plan }: { date: string; plan: readonly Occurrence[] | undefined }) {
  return (
    <TodayPanel
      title="План на день"
      action={
        <IconButton
          label="Добавить событие"
          className="today-panel-action"
          onClick={() => {
            openEventEditor({ defaults: { startDate: date, endDate: date } });
          }}
        >
          <CalendarPlus size={18} aria-hidden />
        </IconButton>
      }
    >
      {plan === undefined ? null : plan.length === 0 ? (
        <p className="today-panel-empty">Ни встреч, ни задач</p>
      ) : (
        <ul className="occurrence-list">
          {plan.map((occurrence) => (
            <OccurrenceRow key={occurrence.key} occurrence={occurrence} showDate={false} />
          ))}
        </ul>
      )}
    </TodayPanel>
  );
}
