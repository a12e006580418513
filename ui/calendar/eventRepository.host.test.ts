import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  addCard,
  createBoard,
  dueCardToOccurrence,
  listColumns,
  listDueCards,
  listOverdueCards,
  patchCard,
  updateCard,
} from '../boards';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { useCalendarStore } from './calendarStore';
import { connectDueCards } from './dueCardSource';
import {
  cancelOccurrence,
  createEvent,
  deleteEventSeries,
  getEvent,
  listOverdueTasks,
  loadEventsInRange,
  setOccurrenceDone,
  updateEvent,
  upsertEventException,
} from './eventRepository';
import { loadOccurrences, toggleOccurrenceDone } from './occurrenceActions';
import type { EventFields, Occurrence } from './records';

const NOW = Date.UTC(2025, 4, 12, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:calendar-events.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  const db = getDatabase();
  for (const table of ['events', 'event_exceptions', 'note_calendar_links', 'search_index']) {
    await db.execute(`DELETE FROM ${table}`);
  }
});

afterEach(() => {
  vi.useRealTimers();
  connectDueCards(null);
});

function fields(overrides: Partial<EventFields> = {}): EventFields {
  return {
    kind: 'meeting',
    title: 'Планёрка',
    description: '',
    startDate: '2025-05-12',
    endDate: '2025-05-12',
    startTime: null,
    endTime: null,
    color: null,
    rrule: null,
    ...overrides,
  };
}

async function exceptionRows(eventId: string) {
  return getDatabase().select<{ occurrence_date: string; is_cancelled: number; is_done: number }>(
    `SELECT occurrence_date, is_cancelled, is_done FROM event_exceptions
     WHERE event_id = $1 AND deleted_at IS NULL ORDER BY occurrence_date`,
    [eventId],
  );
}

describe('events', () => {
  it('are written whole and read back; an update leaves the done flag alone', async () => {
    const id = await createEvent(
      fields({ kind: 'task', startTime: '09:00', endTime: '09:30', color: '#e5484d', rrule: 'FREQ=DAILY' }),
    );
    await setOccurrenceDone({ id, rrule: null }, '2025-05-12', true);
    vi.setSystemTime(NOW + 1000);
    await updateEvent(id, fields({ title: 'Ретро', description: 'итоги', endDate: '2025-05-13' }));

    expect(await getEvent(id)).toEqual({
      id,
      kind: 'meeting',
      title: 'Ретро',
      description: 'итоги',
      startDate: '2025-05-12',
      endDate: '2025-05-13',
      startTime: null,
      endTime: null,
      color: null,
      isDone: true,
      rrule: null,
      createdAt: NOW,
      updatedAt: NOW + 1000,
      deletedAt: null,
    });
  });

  it('a range load reads what can touch the range, and the live exceptions of repeating events only', async () => {
    const before = await createEvent(fields({ title: 'до', startDate: '2025-04-28', endDate: '2025-04-30' }));
    const overlapping = await createEvent(
      fields({ title: 'захватывает', startDate: '2025-04-30', endDate: '2025-05-01' }),
    );
    const weekly = await createEvent(
      fields({ title: 'еженедельно', startDate: '2024-01-01', rrule: 'FREQ=WEEKLY' }),
    );
    const after = await createEvent(fields({ title: 'после', startDate: '2025-06-01', rrule: 'FREQ=DAILY' }));
    const deleted = await createEvent(fields({ title: 'удалено', startDate: '2025-05-05' }));
    await deleteEventSeries(deleted);
    await upsertEventException(weekly, '2025-05-05', 'is_done', true);
    await upsertEventException(weekly, '2024-01-08', 'is_cancelled', true);
    await upsertEventException(before, '2025-04-28', 'is_done', true);
    await upsertEventException(after, '2025-06-01', 'is_done', true);

    const { events, exceptions } = await loadEventsInRange('2025-05-01', '2025-05-31');
    expect(events.map((event) => event.id)).toEqual([weekly, overlapping]);
    expect(exceptions.toSorted((a, b) => a.occurrenceDate.localeCompare(b.occurrenceDate))).toEqual([
      { eventId: weekly, occurrenceDate: '2024-01-08', isCancelled: true, isDone: false },
      { eventId: weekly, occurrenceDate: '2025-05-05', isCancelled: false, isDone: true },
    ]);
  });

  it('overdue tasks are undone one-off tasks that ended before today, latest first', async () => {
    const older = await createEvent(
      fields({ kind: 'task', title: 'старая', startDate: '2025-05-01', endDate: '2025-05-02' }),
    );
    const newer = await createEvent(
      fields({ kind: 'task', title: 'новая', startDate: '2025-05-10', endDate: '2025-05-11' }),
    );
    const done = await createEvent(fields({ kind: 'task', startDate: '2025-05-01' }));
    await setOccurrenceDone({ id: done, rrule: null }, '2025-05-01', true);
    await createEvent(fields({ kind: 'task', startDate: '2025-05-10', endDate: '2025-05-12' }));
    await createEvent(fields({ kind: 'task', startDate: '2025-05-01', rrule: 'FREQ=DAILY' }));
    await createEvent(fields({ kind: 'meeting', startDate: '2025-05-01' }));
    const gone = await createEvent(fields({ kind: 'task', startDate: '2025-05-01' }));
    await deleteEventSeries(gone);

    expect((await listOverdueTasks('2025-05-12')).map((event) => event.id)).toEqual([newer, older]);
  });
});

describe('occurrences of a repeating event', () => {
  it('a done flag lands on its own date only, and a cancellation keeps it', async () => {
    const id = await createEvent(fields({ kind: 'task', rrule: 'FREQ=DAILY', startDate: '2025-05-10' }));
    const series = { id, rrule: 'FREQ=DAILY' };
    await setOccurrenceDone(series, '2025-05-12', true);
    expect(await exceptionRows(id)).toEqual([{ occurrence_date: '2025-05-12', is_cancelled: 0, is_done: 1 }]);
    expect((await getEvent(id))?.isDone).toBe(false);

    await cancelOccurrence(id, '2025-05-12');
    expect(await exceptionRows(id)).toEqual([{ occurrence_date: '2025-05-12', is_cancelled: 1, is_done: 1 }]);
    const dates = (await loadOccurrences('2025-05-10', '2025-05-13')).map((o) => o.startDate);
    expect(dates).toEqual(['2025-05-10', '2025-05-11', '2025-05-13']);
  });

  it('a deleted exception row is revived by the next change, with its other flag as stored', async () => {
    const id = await createEvent(fields({ rrule: 'FREQ=DAILY' }));
    await upsertEventException(id, '2025-05-12', 'is_done', true);
    await getDatabase().execute('UPDATE event_exceptions SET deleted_at = 1 WHERE event_id = $1', [id]);
    expect(await exceptionRows(id)).toEqual([]);
    await upsertEventException(id, '2025-05-12', 'is_cancelled', true);
    expect(await exceptionRows(id)).toEqual([{ occurrence_date: '2025-05-12', is_cancelled: 1, is_done: 1 }]);
  });

  it('deleting the series takes its exceptions, note links and search entry with one time stamp', async () => {
    const id = await createEvent(
      fields({ title: 'Планёрка', description: 'синхронизация', rrule: 'FREQ=WEEKLY' }),
    );
    const kept = await createEvent(fields({ title: 'Планёрка отдела', rrule: 'FREQ=WEEKLY' }));
    await cancelOccurrence(id, '2025-05-19');
    await cancelOccurrence(kept, '2025-05-19');
    const db = getDatabase();
    for (const [linkId, eventId] of [
      ['l1', id],
      ['l2', kept],
    ] as const) {
      await db.execute(
        "INSERT INTO note_calendar_links (id, note_id, event_id, created_at, updated_at) VALUES ($1, 'n', $2, 0, 0)",
        [linkId, eventId],
      );
    }

    vi.setSystemTime(NOW + 5000);
    await deleteEventSeries(id);

    const stamps = await db.select<{ source: string; deleted_at: number | null }>(
      `SELECT 'event' AS source, deleted_at FROM events WHERE id = $1
       UNION ALL SELECT 'exception', deleted_at FROM event_exceptions WHERE event_id = $1
       UNION ALL SELECT 'link', deleted_at FROM note_calendar_links WHERE event_id = $1`,
      [id],
    );
    expect(stamps).toEqual([
      { source: 'event', deleted_at: NOW + 5000 },
      { source: 'exception', deleted_at: NOW + 5000 },
      { source: 'link', deleted_at: NOW + 5000 },
    ]);
    const searchable = await db.select<{ entity_id: string }>(
      "SELECT entity_id FROM search_index WHERE search_index MATCH 'Планёрка'",
    );
    expect(searchable).toEqual([{ entity_id: kept }]);
    expect(await exceptionRows(kept)).toHaveLength(1);
    expect(await getEvent(id)).toBeUndefined();
    expect(await loadOccurrences('2025-05-01', '2025-05-31')).toSatisfy((all: Occurrence[]) =>
      all.every((o) => o.event.id === kept),
    );
  });
});

describe('occurrence actions, with the boards connected as the app connects them', () => {
  async function dueCard(title: string, dueDate: string) {
    const boardId = await createBoard('kanban', 'Спринт');
    const [column] = await listColumns(boardId);
    const cardId = await addCard(boardId, column?.id ?? '', title);
    await updateCard(cardId, { dueDate });
    return { boardId, cardId };
  }

  beforeEach(async () => {
    for (const table of ['boards', 'kanban_columns', 'kanban_cards']) {
      await getDatabase().execute(`DELETE FROM ${table}`);
    }
    connectDueCards({ listDueCards, listOverdueCards, dueCardToOccurrence, patchCard });
  });

  it('events come first, then the cards due in the range as all-day tasks', async () => {
    const id = await createEvent(fields({ startDate: '2025-05-20' }));
    const { boardId, cardId } = await dueCard('', '2025-05-12');
    await dueCard('Позже', '2025-06-01');

    const occurrences = await loadOccurrences('2025-05-01', '2025-05-31');
    expect(occurrences.map((o) => o.key)).toEqual([`${id}:2025-05-20`, `card:${cardId}`]);
    expect(occurrences[1]).toMatchObject({
      startDate: '2025-05-12',
      endDate: '2025-05-12',
      card: { id: cardId, boardId },
      event: { kind: 'task', title: 'Без названия', description: 'Спринт', startTime: null, rrule: null },
    });
  });

  it('ticking flips the occurrence it was given and bumps the calendar; a card is ticked on its board', async () => {
    const id = await createEvent(fields({ kind: 'task', rrule: 'FREQ=DAILY' }));
    const { cardId } = await dueCard('Выпуск', '2025-05-13');
    const [first, card] = await loadOccurrences('2025-05-13', '2025-05-13');
    const version = useCalendarStore.getState().version;

    await toggleOccurrenceDone(first as Occurrence);
    expect(useCalendarStore.getState().version).toBe(version + 1);
    expect(await exceptionRows(id)).toEqual([{ occurrence_date: '2025-05-13', is_cancelled: 0, is_done: 1 }]);

    await toggleOccurrenceDone(card as Occurrence);
    expect(useCalendarStore.getState().version).toBe(version + 2);
    const [stored] = await getDatabase().select<{ is_done: number }>(
      'SELECT is_done FROM kanban_cards WHERE id = $1',
      [cardId],
    );
    expect(stored?.is_done).toBe(1);
    expect((await loadOccurrences('2025-05-13', '2025-05-13')).map((o) => o.isDone)).toEqual([true, true]);
  });
});
