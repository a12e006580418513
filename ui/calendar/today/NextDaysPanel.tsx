import { useMemo } from 'react';
import { useOccurrences } from '../useOccurrences';
import { clipToWindow, nextDaysRange } from './dayItems';
import { OccurrenceRow } from './OccurrenceRow';
import { TodayPanel } from './TodayPanel';

/** The week after the shown day; nothing while it holds no items. */
export function NextDaysPanel({ date }: { date: string }) {
  const { from, to } = nextDaysRange(date);
  const occurrences = useOccurrences(from, to);
  const shown = useMemo(() => (occurrences ? clipToWindow(occurrences, from) : []), [occurrences, from]);
  if (shown.length === 0) return null;
  return (
    <TodayPanel title="Ближайшие 7 дней">
      <ul className="occurrence-list">
        {shown.map((occurrence) => (
          <OccurrenceRow key={occurrence.key} occurrence={occurrence} showDate />
        ))}
      </ul>
    </TodayPanel>
  );
}
