import { dailyNoteId } from '../../data';
import { getNote, refreshNotes, updateNote, type Note } from '../../notes';
import { bumpCalendar } from '../calendarStore';
import { ensureDailyNote } from '../noteLinkRepository';
import { longDate } from './dayText';

/** The last write queued for each day's note; never rejects. */
const lastWrites = new Map<string, Promise<void>>();

/**
 * Holds reads of the day's note back until `written` has settled. Leaving a day writes as the page
 * goes, and coming straight back must not open the text from before that write.
 */
export function trackDailyNoteWrite(date: string, written: Promise<void>): void {
  lastWrites.set(date, written);
  void written.then(() => {
    if (lastWrites.get(date) === written) lastWrites.delete(date);
  });
}

/** The day's note as stored, the trashed one included; nothing when it never was or is deleted. */
export async function readDailyNote(date: string): Promise<Note | undefined> {
  await lastWrites.get(date);
  return getNote(dailyNoteId(date));
}

/** Writes the day's note, making it (titled with the date) or taking it out of the trash first. */
export async function saveDailyNote(date: string, markdown: string): Promise<void> {
  const id = await ensureDailyNote(date, longDate(date));
  await updateNote(id, { content: markdown });
  await refreshNotes();
  bumpCalendar();
}
