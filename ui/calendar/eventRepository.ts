import { getDatabase, mapRow, mapRows, newId, nowMs, placeholders, REMOVE_SEARCH_ENTRY } from '../data';
import type { EventKind } from './calendarStore';
import type { CalendarEvent, EventException, EventFields } from './records';

interface EventRow {
  id: string;
  kind: EventKind;
  title: string;
  description: string;
  start_date: string;
  end_date: string;
  start_time: string | null;
  end_time: string | null;
  color: string | null;
  is_done: number;
  rrule: string | null;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
}

interface ExceptionRow {
  event_id: string;
  occurrence_date: string;
  is_cancelled: number;
  is_done: number;
}

const EVENT_COLUMNS = `id, kind, title, description, start_date, end_date, start_time, end_time, color,
  is_done, rrule, created_at, updated_at, deleted_at`;

/** The two per-occurrence flags; the column name never comes from anywhere else. */
export type ExceptionFlag = 'is_done' | 'is_cancelled';

const EXCEPTION_FLAGS: Readonly<Record<ExceptionFlag, string>> = {
  is_done: 'is_done',
  is_cancelled: 'is_cancelled',
};

/**
 * The live events that can touch from…to, and the live exceptions of those that repeat. A repeating
 * event may have an occurrence in the range whatever its own end date, so only its start is filtered.
 */
export async function loadEventsInRange(
  from: string,
  to: string,
): Promise<{ events: CalendarEvent[]; exceptions: EventException[] }> {
  const db = getDatabase();
  const events: CalendarEvent[] = mapRows(
    await db.select<EventRow>(
      `SELECT ${EVENT_COLUMNS} FROM events
       WHERE deleted_at IS NULL AND start_date <= $2 AND (rrule IS NOT NULL OR end_date >= $1)
       ORDER BY start_date, created_at`,
      [from, to],
    ),
  );
  const repeatingIds = events.filter((event) => event.rrule !== null).map((event) => event.id);
  if (repeatingIds.length === 0) return { events, exceptions: [] };
  const exceptions: EventException[] = mapRows(
    await db.select<ExceptionRow>(
      `SELECT event_id, occurrence_date, is_cancelled, is_done FROM event_exceptions
       WHERE deleted_at IS NULL AND event_id IN (${placeholders(repeatingIds.length, 1)})`,
      repeatingIds,
    ),
  );
  return { events, exceptions };
}

/** Undone one-off tasks that ended before today, the most recent first; a repeating task is never overdue. */
export async function listOverdueTasks(today: string): Promise<CalendarEvent[]> {
  return mapRows(
    await getDatabase().select<EventRow>(
      `SELECT ${EVENT_COLUMNS} FROM events
       WHERE deleted_at IS NULL AND kind = 'task' AND rrule IS NULL AND is_done = 0 AND end_date < $1
       ORDER BY end_date DESC`,
      [today],
    ),
  );
}

export async function getEvent(id: string): Promise<CalendarEvent | undefined> {
  const [row] = await getDatabase().select<EventRow>(
    `SELECT ${EVENT_COLUMNS} FROM events WHERE id = $1 AND deleted_at IS NULL`,
    [id],
  );
  return row && mapRow(row);
}

function fieldValues(fields: EventFields) {
  return [
    fields.kind,
    fields.title,
    fields.description,
    fields.startDate,
    fields.endDate,
    fields.startTime,
    fields.endTime,
    fields.color,
    fields.rrule,
  ];
}

/** Returns the new id; the done flag starts unset. */
export async function createEvent(fields: EventFields): Promise<string> {
  const id = newId();
  await getDatabase().execute(
    `INSERT INTO events (id, kind, title, description, start_date, end_date, start_time, end_time, color,
       rrule, created_at, updated_at)
     VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $11)`,
    [id, ...fieldValues(fields), nowMs()],
  );
  return id;
}

/** Rewrites the whole event but its done flag; its exceptions stay keyed by their dates. */
export async function updateEvent(id: string, fields: EventFields): Promise<void> {
  await getDatabase().execute(
    `UPDATE events SET kind = $1, title = $2, description = $3, start_date = $4, end_date = $5,
       start_time = $6, end_time = $7, color = $8, rrule = $9, updated_at = $10
     WHERE id = $11`,
    [...fieldValues(fields), nowMs(), id],
  );
}

/** The event with its exceptions and note links, all stamped with one time, and out of search. */
export async function deleteEventSeries(id: string): Promise<void> {
  const db = getDatabase();
  const now = nowMs();
  await db.execute(
    'UPDATE events SET deleted_at = $1, updated_at = $1 WHERE id = $2 AND deleted_at IS NULL',
    [now, id],
  );
  await db.execute(
    'UPDATE event_exceptions SET deleted_at = $1, updated_at = $1 WHERE event_id = $2 AND deleted_at IS NULL',
    [now, id],
  );
  await db.execute(
    'UPDATE note_calendar_links SET deleted_at = $1, updated_at = $1 WHERE event_id = $2 AND deleted_at IS NULL',
    [now, id],
  );
  await db.execute(REMOVE_SEARCH_ENTRY, [id, 'event']);
}

/**
 * Sets one flag of one occurrence, reviving a deleted exception row; the other flag keeps what is
 * stored (0 in a new row).
 */
export async function upsertEventException(
  eventId: string,
  date: string,
  flag: ExceptionFlag,
  value: boolean,
): Promise<void> {
  const column = EXCEPTION_FLAGS[flag];
  await getDatabase().execute(
    `INSERT INTO event_exceptions (event_id, occurrence_date, ${column}, created_at, updated_at)
     VALUES ($1, $2, $3, $4, $4)
     ON CONFLICT (event_id, occurrence_date)
     DO UPDATE SET ${column} = excluded.${column}, deleted_at = NULL, updated_at = excluded.updated_at`,
    [eventId, date, value ? 1 : 0, nowMs()],
  );
}

/** A one-off event carries its own flag; a repeating one keeps it per occurrence. */
export async function setOccurrenceDone(
  event: Pick<CalendarEvent, 'id' | 'rrule'>,
  date: string,
  done: boolean,
): Promise<void> {
  if (event.rrule !== null) {
    await upsertEventException(event.id, date, 'is_done', done);
    return;
  }
  await getDatabase().execute('UPDATE events SET is_done = $1, updated_at = $2 WHERE id = $3', [
    done ? 1 : 0,
    nowMs(),
    event.id,
  ]);
}

export async function cancelOccurrence(eventId: string, date: string): Promise<void> {
  await upsertEventException(eventId, date, 'is_cancelled', true);
}
