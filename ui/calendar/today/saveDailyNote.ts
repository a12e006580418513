import { dailyNoteId } from '../../data';
import { getNote, refreshNotes, updateNote, type Note } from '../../notes';
import { bumpCalendar } from '../calendarStore';
import { ensureDailyNote } from '../noteLinkRepository';
import { longDate } from './dayText';

/** The day's note as stored, the trashed one included; nothing when it never was or is deleted. */
export function readDailyNote(date: string): Promise<Note | undefined> {
  return getNote(dailyNoteId(date));
}

/** Writes the day's note, making it (titled with the date) or taking it out of the trash first. */
export async function saveDailyNote(date: string, markdown: string): Promise<void> {
  const id = await ensureDailyNote(date, longDate(date));
  await updateNote(id, { content: markdown });
  await refreshNotes();
  bumpCalendar();
}
