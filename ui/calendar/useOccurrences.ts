import { useEffect, useState } from 'react';
import { useCalendarStore } from './calendarStore';
import { loadOccurrences } from './occurrenceActions';
import type { Occurrence } from './records';

/**
 * The occurrences of from…to, loaded again when the range or the calendar changes; undefined until the
 * first answer. An answer overtaken by a newer load, or arriving after the view closed, is dropped.
 */
export function useOccurrences(from: string, to: string, enabled = true): Occurrence[] | undefined {
  const version = useCalendarStore((state) => state.version);
  const [loaded, setLoaded] = useState<{ key: string; occurrences: Occurrence[] }>();
  const key = `${from}/${to}`;

  useEffect(() => {
    if (!enabled) return;
    let isCurrent = true;
    void loadOccurrences(from, to).then((occurrences) => {
      if (isCurrent) setLoaded({ key: `${from}/${to}`, occurrences });
    });
    return () => {
      isCurrent = false;
    };
  }, [from, to, version, enabled]);

  return loaded?.key === key ? loaded.occurrences : undefined;
}
