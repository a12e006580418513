import { TriangleAlert } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { boardPath } from '../../shared';
import { openEventEditor, useCalendarStore } from '../calendarStore';
import type { Occurrence } from '../records';
import { shortDayLabel } from './dayText';
import { completeOverdue, loadOverdue } from './overdue';
import { TodayPanel } from './TodayPanel';

function OverdueRow({ item }: { item: Occurrence }) {
  const navigate = useNavigate();
  const open = () => {
    if (item.card) void navigate(boardPath(item.card.boardId, item.card.id));
    else openEventEditor({ eventId: item.event.id });
  };
  return (
    <li className="overdue-row">
      <input
        type="checkbox"
        className="overdue-check"
        checked={false}
        aria-label="Отметить выполненной"
        title="Отметить выполненной"
        onChange={() => void completeOverdue(item)}
      />
      <button type="button" className="occurrence-open" onClick={open}>
        <span className="occurrence-label is-alert">{shortDayLabel(item.endDate)}</span>
        <span className="occurrence-title">{item.event.title}</span>
        {item.card ? <span className="occurrence-board">{item.event.description}</span> : null}
      </button>
    </li>
  );
}

/** Tasks and cards left undone past their day; nothing at all while there are none. */
export function OverduePanel({ today }: { today: string }) {
  const version = useCalendarStore((state) => state.version);
  const [loaded, setLoaded] = useState<{ today: string; items: Occurrence[] }>();

  useEffect(() => {
    let isCurrent = true;
    void loadOverdue(today).then((items) => {
      if (isCurrent) setLoaded({ today, items });
    });
    return () => {
      isCurrent = false;
    };
  }, [today, version]);

  const items = loaded?.today === today ? loaded.items : [];
  if (items.length === 0) return null;
  return (
    <TodayPanel
      tone="alert"
      title={
        <>
          <TriangleAlert size={16} aria-hidden className="today-panel-icon" />
          {`Просрочено · ${items.length}`}
        </>
      }
    >
      <ul className="occurrence-list">
        {items.map((item) => (
          <OverdueRow key={item.key} item={item} />
        ))}
      </ul>
    </TodayPanel>
  );
}
