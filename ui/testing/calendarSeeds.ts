import type { Database } from '../data';

/** An event row as a test wants it; what is left out takes the column's everyday value. */
export interface EventSeed {
  id: string;
  title: string;
  startDate: string;
  endDate?: string;
  kind?: 'meeting' | 'task';
  startTime?: string;
  endTime?: string;
  color?: string;
  rrule?: string;
  isDone?: boolean;
}

export async function seedEvents(db: Database, events: readonly EventSeed[]): Promise<void> {
  for (const event of events) {
    await db.execute(
      `INSERT INTO events
         (id, kind, title, start_date, end_date, start_time, end_time, color, rrule, is_done, created_at, updated_at)
       VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, 0, 0)`,
      [
        event.id,
        event.kind ?? 'meeting',
        event.title,
        event.startDate,
        event.endDate ?? event.startDate,
        event.startTime ?? null,
        event.endTime ?? null,
        event.color ?? null,
        event.rrule ?? null,
        event.isDone ? 1 : 0,
      ],
    );
  }
}
