import { useEffect, useState } from 'react';
import { useNotesStore } from '../../notes';
import { useCalendarStore } from '../calendarStore';
import { listDayNotes, listEventNotes } from '../noteLinkRepository';
import type { DayNoteEntry } from '../records';

/**
 * The day notes of from…to by date, loaded again when the range, the calendar or the notes change
 * (a daily note counts only while it has content, which only the notes store hears of). Undefined
 * until the first answer; an overtaken answer is dropped.
 */
export function useDayNotes(from: string, to: string): Map<string, DayNoteEntry[]> | undefined {
  const version = useCalendarStore((state) => state.version);
  const notes = useNotesStore((state) => state.notes);
  const [loaded, setLoaded] = useState<{ key: string; byDate: Map<string, DayNoteEntry[]> }>();
  const key = `${from}/${to}`;

  useEffect(() => {
    let isCurrent = true;
    void listDayNotes(from, to).then((entries) => {
      if (!isCurrent) return;
      const byDate = new Map<string, DayNoteEntry[]>();
      // The day's own daily note leads its list; the query gives them in no particular order.
      const dailyFirst = [...entries].sort((a, b) => Number(b.isDaily) - Number(a.isDaily));
      for (const entry of dailyFirst) {
        if (entry.date === null) continue;
        let ofDate = byDate.get(entry.date);
        if (!ofDate) {
          ofDate = [];
          byDate.set(entry.date, ofDate);
        }
        ofDate.push(entry);
      }
      setLoaded({ key: `${from}/${to}`, byDate });
    });
    return () => {
      isCurrent = false;
    };
  }, [from, to, version, notes]);

  return loaded?.key === key ? loaded.byDate : undefined;
}

/** The notes linked to any of these events, kept current the same way as the day notes. */
export function useEventNotes(eventIds: readonly string[]): DayNoteEntry[] | undefined {
  const version = useCalendarStore((state) => state.version);
  const notes = useNotesStore((state) => state.notes);
  const [loaded, setLoaded] = useState<{ key: string; entries: DayNoteEntry[] }>();
  // Ids never hold a newline, so the joined text stands for the list in the effect's dependencies.
  const key = eventIds.join('\n');

  useEffect(() => {
    let isCurrent = true;
    void listEventNotes(key === '' ? [] : key.split('\n')).then((entries) => {
      if (isCurrent) setLoaded({ key, entries });
    });
    return () => {
      isCurrent = false;
    };
  }, [key, version, notes]);

  return loaded?.key === key ? loaded.entries : undefined;
}
