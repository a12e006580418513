import { dailyNoteId, getDatabase, mapRows, newId, nowMs, placeholders } from '../data';
import type { DayNoteEntry, LinkTarget, NoteCalendarLink } from './records';

interface LinkRow {
  id: string;
  date: string | null;
  event_id: string | null;
  event_title: string | null;
  event_start_date: string | null;
}

interface DayNoteRow {
  note_id: string;
  title: string;
  date: string | null;
  event_id: string | null;
  is_daily: number;
}

/** A listed note is live and out of the trash; a trashed note's links stay stored but are not shown. */
const VISIBLE_NOTE = 'n.deleted_at IS NULL AND n.trashed_at IS NULL';

function targetColumns(target: LinkTarget): [string | null, string | null] {
  return 'date' in target ? [target.date, null] : [null, target.eventId];
}

/** The note's live links in the order they were made; a link whose event is gone is left out. */
export async function listNoteLinks(noteId: string): Promise<NoteCalendarLink[]> {
  const rows = await getDatabase().select<LinkRow>(
    `SELECT l.id, l.date, l.event_id, e.title AS event_title, e.start_date AS event_start_date
     FROM note_calendar_links l
     LEFT JOIN events e ON e.id = l.event_id AND e.deleted_at IS NULL
     WHERE l.note_id = $1 AND l.deleted_at IS NULL
       AND (l.event_id IS NULL AND l.date IS NOT NULL OR e.id IS NOT NULL)
     ORDER BY l.created_at, l.id`,
    [noteId],
  );
  return mapRows(rows);
}

/**
 * Links the note unless a live link to the same target exists. One statement, so that two quick
 * clicks cannot both find no link and add two.
 */
export async function addNoteLink(noteId: string, target: LinkTarget): Promise<void> {
  const [date, eventId] = targetColumns(target);
  await getDatabase().execute(
    `INSERT INTO note_calendar_links (id, note_id, event_id, date, created_at, updated_at)
     SELECT $1, $2, $3, $4, $5, $5
     WHERE NOT EXISTS (
       SELECT 1 FROM note_calendar_links
       WHERE note_id = $2 AND event_id IS $3 AND date IS $4 AND deleted_at IS NULL)`,
    [newId(), noteId, eventId, date, nowMs()],
  );
}

export async function removeNoteLink(linkId: string): Promise<void> {
  await getDatabase().execute(
    'UPDATE note_calendar_links SET deleted_at = $1, updated_at = $1 WHERE id = $2 AND deleted_at IS NULL',
    [nowMs(), linkId],
  );
}

/**
 * The notes of the days from…to, in no particular order: notes linked to a day (once per linked day)
 * and daily notes that have content.
 */
export async function listDayNotes(from: string, to: string): Promise<DayNoteEntry[]> {
  const rows = await getDatabase().select<DayNoteRow>(
    `SELECT n.id AS note_id, n.title, l.date, NULL AS event_id, 0 AS is_daily
     FROM note_calendar_links l JOIN notes n ON n.id = l.note_id
     WHERE l.deleted_at IS NULL AND l.date BETWEEN $1 AND $2 AND ${VISIBLE_NOTE}
     UNION ALL
     SELECT n.id, n.title, n.daily_date, NULL, 1
     FROM notes n
     WHERE n.daily_date BETWEEN $1 AND $2 AND n.content <> '' AND ${VISIBLE_NOTE}`,
    [from, to],
  );
  return mapRows(rows);
}

/** The notes linked to any of the events, most recently changed first. */
export async function listEventNotes(eventIds: readonly string[]): Promise<DayNoteEntry[]> {
  if (eventIds.length === 0) return [];
  const rows = await getDatabase().select<DayNoteRow>(
    `SELECT n.id AS note_id, n.title, NULL AS date, l.event_id, 0 AS is_daily
     FROM note_calendar_links l JOIN notes n ON n.id = l.note_id
     WHERE l.deleted_at IS NULL AND l.event_id IN (${placeholders(eventIds.length, 1)}) AND ${VISIBLE_NOTE}
     ORDER BY n.updated_at DESC`,
    eventIds,
  );
  return mapRows(rows);
}

/**
 * The date's daily note, made when missing. A trashed or deleted one comes back as it is, title and
 * content included, and keeps its folder only while that folder is live.
 */
export async function ensureDailyNote(date: string, title: string): Promise<string> {
  const id = dailyNoteId(date);
  await getDatabase().execute(
    `INSERT INTO notes (id, title, content, daily_date, created_at, updated_at) VALUES ($1, $2, '', $3, $4, $4)
     ON CONFLICT (id) DO UPDATE SET deleted_at = NULL, trashed_at = NULL, updated_at = excluded.updated_at,
       folder_id = (SELECT f.id FROM folders f WHERE f.id = notes.folder_id AND f.deleted_at IS NULL)
     WHERE notes.deleted_at IS NOT NULL OR notes.trashed_at IS NOT NULL`,
    [id, title, date, nowMs()],
  );
  return id;
}
