import { FilePlus } from 'lucide-react';
import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { useNotesStore } from '../../notes';
import { IconButton, notePath } from '../../shared';
import { useCalendarStore } from '../calendarStore';
import { LinkedNotesList } from '../LinkedNotesList';
import { createLinkedNote } from '../noteLinkActions';
import { listDayNotes, listEventNotes } from '../noteLinkRepository';
import type { DayNoteEntry, Occurrence } from '../records';
import { eventIdsOf } from './dayItems';
import { longDate } from './dayText';
import { TodayPanel } from './TodayPanel';

/** Ids never hold this character, so the list survives a trip through one string. */
const ID_SEPARATOR = '\u0000';

/** Notes linked to the day, then those linked to its items; its daily note is on the page already. */
async function loadDayNotes(date: string, eventIds: readonly string[]): Promise<DayNoteEntry[]> {
  const [dayNotes, eventNotes] = await Promise.all([listDayNotes(date, date), listEventNotes(eventIds)]);
  return [...dayNotes.filter((entry) => !entry.isDaily), ...eventNotes];
}

/** `plan` is the day's items, undefined until they have loaded. */
export function DayNotesPanel({ date, plan }: { date: string; plan: readonly Occurrence[] | undefined }) {
  const navigate = useNavigate();
  const version = useCalendarStore((state) => state.version);
  const notes = useNotesStore((state) => state.notes);
  const [loaded, setLoaded] = useState<{ key: string; entries: DayNoteEntry[] }>();
  // One string, so that a reload of the same items is not taken for a change of them.
  const idsKey = plan ? eventIdsOf(plan).join(ID_SEPARATOR) : undefined;
  const key = idsKey === undefined ? undefined : `${date}${ID_SEPARATOR}${idsKey}`;

  useEffect(() => {
    if (key === undefined || idsKey === undefined) return;
    let isCurrent = true;
    const eventIds = idsKey === '' ? [] : idsKey.split(ID_SEPARATOR);
    void loadDayNotes(date, eventIds).then((entries) => {
      if (isCurrent) setLoaded({ key, entries });
    });
    return () => {
      isCurrent = false;
    };
  }, [date, idsKey, key, version, notes]);

  const addNote = async () => {
    const id = await createLinkedNote(`Заметка — ${longDate(date)}`, { date });
    await navigate(notePath(id));
  };

  const entries = loaded !== undefined && loaded.key === key ? loaded.entries : undefined;
  return (
    <TodayPanel
      title="Заметки дня"
      action={
        <IconButton
          label="Новая заметка к этому дню"
          className="today-panel-action"
          onClick={() => void addNote()}
        >
          <FilePlus size={18} aria-hidden />
        </IconButton>
      }
    >
      {entries === undefined ? null : entries.length === 0 ? (
        <p className="today-panel-empty">Нет заметок, привязанных к этому дню или его событиям</p>
      ) : (
        <LinkedNotesList entries={entries} />
      )}
    </TodayPanel>
  );
}
