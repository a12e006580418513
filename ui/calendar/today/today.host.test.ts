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
} from '../../boards';
import { getDatabase, initDatabase, openDatabase } from '../../data';
import { trashNote, updateNote } from '../../notes';
import { connectDueCards } from '../dueCardSource';
import { createEvent, setOccurrenceDone } from '../eventRepository';
import { listDayNotes } from '../noteLinkRepository';
import type { EventFields } from '../records';
import { completeOverdue, loadOverdue } from './overdue';
import { readDailyNote, saveDailyNote, trackDailyNoteWrite } from './saveDailyNote';

const TODAY = '2025-03-05';

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:today-page.db'));
  connectDueCards({ listDueCards, listOverdueCards, dueCardToOccurrence, patchCard });
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(Date.UTC(2025, 2, 5, 9, 0));
  const db = getDatabase();
  for (const table of ['notes', 'events', 'event_exceptions', 'boards', 'kanban_columns', 'kanban_cards']) {
    await db.execute(`DELETE FROM ${table}`);
  }
});

afterEach(() => {
  vi.useRealTimers();
});

describe('the daily note', () => {
  it('is made on its first save, titled with its day, and then counts for that day', async () => {
    expect(await readDailyNote(TODAY)).toBeUndefined();
    await saveDailyNote(TODAY, 'План: [[Отчёт]]');

    expect(await readDailyNote(TODAY)).toMatchObject({
      id: 'daily:2025-03-05',
      title: '5 марта 2025',
      content: 'План: [[Отчёт]]',
      dailyDate: TODAY,
      trashedAt: null,
    });
    expect(await listDayNotes(TODAY, TODAY)).toEqual([
      { noteId: 'daily:2025-03-05', title: '5 марта 2025', date: TODAY, eventId: null, isDaily: true },
    ]);
    const links = await getDatabase().select(
      'SELECT target_title FROM note_links WHERE source_note_id = $1',
      ['daily:2025-03-05'],
    );
    expect(links).toEqual([{ target_title: 'отчёт' }]);
  });

  it('in the trash is read with its text, and the next save takes it out under the title it has', async () => {
    await saveDailyNote(TODAY, 'старое');
    await updateNote('daily:2025-03-05', { title: 'Мой день' });
    await trashNote('daily:2025-03-05');
    const trashed = await readDailyNote(TODAY);
    expect(trashed?.content).toBe('старое');
    expect(trashed?.trashedAt).not.toBeNull();
    expect(await listDayNotes(TODAY, TODAY)).toEqual([]);

    await saveDailyNote(TODAY, 'новое');
    expect(await readDailyNote(TODAY)).toMatchObject({
      title: 'Мой день',
      content: 'новое',
      trashedAt: null,
    });
  });

  it('emptied, it stays but no longer counts for its day', async () => {
    await saveDailyNote(TODAY, 'текст');
    await saveDailyNote(TODAY, '');
    expect(await readDailyNote(TODAY)).toMatchObject({ content: '' });
    expect(await listDayNotes(TODAY, TODAY)).toEqual([]);
  });
});

describe('reading a day whose note is still being written', () => {
  it('waits for that write, so coming straight back to the day shows its latest text', async () => {
    let release: (() => void) | undefined;
    const held = new Promise<undefined>((resolve) => {
      release = () => {
        resolve(undefined);
      };
    });
    const written = held.then(() => saveDailyNote(TODAY, 'последнее'));
    trackDailyNoteWrite(TODAY, written);
    const read = readDailyNote(TODAY);
    const otherDay = await readDailyNote('2025-03-04');
    release?.();
    expect(otherDay).toBeUndefined();
    expect((await read)?.content).toBe('последнее');
  });
});

describe('overdue items', () => {
  function task(fields: Partial<EventFields> & { title: string; startDate: string }): Promise<string> {
    return createEvent({
      kind: 'task',
      description: '',
      endDate: fields.startDate,
      startTime: null,
      endTime: null,
      color: null,
      rrule: null,
      ...fields,
    });
  }

  async function cardDue(title: string, dueDate: string): Promise<string> {
    const boardId = await createBoard('kanban', 'Спринт');
    const [column] = await listColumns(boardId);
    const cardId = await addCard(boardId, column?.id ?? '', title);
    await updateCard(cardId, { dueDate });
    return cardId;
  }

  it('are undone one-off tasks and cards due before today, latest first, and ticking one removes it', async () => {
    const twoDaysAgo = await task({ title: 'Позавчера', startDate: '2025-03-03' });
    await task({ title: 'Ежедневная', startDate: '2025-02-01', rrule: 'FREQ=DAILY' });
    await task({ title: 'Сегодня', startDate: TODAY });
    const done = await task({ title: 'Сделано', startDate: '2025-03-01' });
    await setOccurrenceDone({ id: done, rrule: null }, '2025-03-01', true);
    await getDatabase().execute(
      `INSERT INTO events (id, kind, title, start_date, end_date, created_at, updated_at)
       VALUES ('meeting', 'meeting', 'Встреча', '2025-03-01', '2025-03-01', 0, 0)`,
    );
    const cardId = await cardDue('Карточка', '2025-03-03');
    await cardDue('Старая', '2025-02-10');

    const items = await loadOverdue(TODAY);
    expect(items.map((item) => [item.event.title, item.endDate, item.card ? 'card' : 'event'])).toEqual([
      ['Позавчера', '2025-03-03', 'event'],
      ['Карточка', '2025-03-03', 'card'],
      ['Старая', '2025-02-10', 'card'],
    ]);
    expect(items[1]?.event.description).toBe('Спринт');

    for (const item of items.slice(0, 2)) await completeOverdue(item);
    expect((await loadOverdue(TODAY)).map((item) => item.event.title)).toEqual(['Старая']);
    const [stored] = await getDatabase().select<{ is_done: number }>(
      'SELECT is_done FROM events WHERE id = $1',
      [twoDaysAgo],
    );
    expect(stored?.is_done).toBe(1);
    const [card] = await getDatabase().select<{ is_done: number }>(
      'SELECT is_done FROM kanban_cards WHERE id = $1',
      [cardId],
    );
    expect(card?.is_done).toBe(1);
  });
});
