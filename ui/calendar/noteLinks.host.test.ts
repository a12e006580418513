import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { createNote, deleteNoteForever, restoreNote, trashNote, updateNote, useNotesStore } from '../notes';
import { useCalendarStore } from './calendarStore';
import { createEvent, deleteEventSeries } from './eventRepository';
import { createLinkedNote, linkNote, unlinkNote } from './noteLinkActions';
import {
  addNoteLink,
  ensureDailyNote,
  listDayNotes,
  listEventNotes,
  listNoteLinks,
  removeNoteLink,
} from './noteLinkRepository';

const NOW = Date.UTC(2025, 2, 5, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:calendar-links.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  const db = getDatabase();
  for (const table of ['notes', 'folders', 'events', 'note_calendar_links', 'search_index']) {
    await db.execute(`DELETE FROM ${table}`);
  }
});

afterEach(() => {
  vi.useRealTimers();
});

let clock = NOW;
/** Moves time on, so that rows made one after another have distinct, ordered stamps. */
function tick() {
  clock += 1000;
  vi.setSystemTime(clock);
}

async function meeting(title: string, startDate = '2025-03-05') {
  return createEvent({
    kind: 'meeting',
    title,
    description: '',
    startDate,
    endDate: startDate,
    startTime: null,
    endTime: null,
    color: null,
    rrule: 'FREQ=WEEKLY',
  });
}

async function liveLinkCount(noteId: string) {
  const [row] = await getDatabase().select<{ n: number }>(
    'SELECT count(*) AS n FROM note_calendar_links WHERE note_id = $1 AND deleted_at IS NULL',
    [noteId],
  );
  return row?.n;
}

describe('note links', () => {
  it('linking the same day twice adds nothing; a day and an event give two links in the order made', async () => {
    const noteId = await createNote(null, 'Протокол');
    const eventId = await meeting('Планёрка');
    await addNoteLink(noteId, { date: '2025-03-05' });
    tick();
    await Promise.all([
      addNoteLink(noteId, { date: '2025-03-05' }),
      addNoteLink(noteId, { date: '2025-03-05' }),
    ]);
    tick();
    await addNoteLink(noteId, { eventId });
    await addNoteLink(noteId, { eventId });

    expect(await liveLinkCount(noteId)).toBe(2);
    expect(await listNoteLinks(noteId)).toMatchObject([
      { date: '2025-03-05', eventId: null, eventTitle: null, eventStartDate: null },
      { date: null, eventId, eventTitle: 'Планёрка', eventStartDate: '2025-03-05' },
    ]);
  });

  it('a removed link can be made again; links of a deleted event or a missing one are not listed', async () => {
    const noteId = await createNote(null, 'Протокол');
    const eventId = await meeting('Планёрка');
    await addNoteLink(noteId, { date: '2025-03-05' });
    await addNoteLink(noteId, { eventId });
    await addNoteLink(noteId, { eventId: 'card:0192' });
    const [dayLink] = await listNoteLinks(noteId);
    await removeNoteLink(dayLink?.id ?? '');
    await deleteEventSeries(eventId);
    expect(await listNoteLinks(noteId)).toEqual([]);

    await addNoteLink(noteId, { date: '2025-03-05' });
    expect(await listNoteLinks(noteId)).toMatchObject([{ date: '2025-03-05' }]);
  });

  it('the link actions tell the calendar, and a linked note is made and loaded into the notes store', async () => {
    const eventId = await meeting('Планёрка');
    const before = useCalendarStore.getState().version;
    const noteId = await createLinkedNote('Планёрка', { eventId });
    expect(useNotesStore.getState().notes.map((note) => note.title)).toEqual(['Планёрка']);
    await linkNote(noteId, { date: '2025-03-06' });
    const links = await listNoteLinks(noteId);
    expect(links.map((link) => link.eventId ?? link.date)).toEqual([eventId, '2025-03-06']);
    await unlinkNote(links[0]?.id ?? '');
    expect(await liveLinkCount(noteId)).toBe(1);
    expect(useCalendarStore.getState().version).toBe(before + 3);
  });
});

describe('notes of days and events', () => {
  it('lists day links per day and daily notes with content, only for visible notes in the range', async () => {
    const twice = await createNote(null, 'Дважды');
    await addNoteLink(twice, { date: '2025-03-05' });
    await addNoteLink(twice, { date: '2025-03-07' });
    const outside = await createNote(null, 'Вне');
    await addNoteLink(outside, { date: '2025-03-09' });
    const trashed = await createNote(null, 'В корзине');
    await addNoteLink(trashed, { date: '2025-03-05' });
    await trashNote(trashed);
    const daily = await ensureDailyNote('2025-03-06', '6 марта 2025');
    await updateNote(daily, { content: 'Итоги дня' });
    await ensureDailyNote('2025-03-07', '7 марта 2025');

    const entries = await listDayNotes('2025-03-05', '2025-03-08');
    expect(entries.toSorted((a, b) => (a.date ?? '').localeCompare(b.date ?? ''))).toEqual([
      { noteId: twice, title: 'Дважды', date: '2025-03-05', eventId: null, isDaily: false },
      { noteId: 'daily:2025-03-06', title: '6 марта 2025', date: '2025-03-06', eventId: null, isDaily: true },
      { noteId: twice, title: 'Дважды', date: '2025-03-07', eventId: null, isDaily: false },
    ]);

    await restoreNote(trashed);
    expect((await listDayNotes('2025-03-05', '2025-03-05')).map((entry) => entry.title).sort()).toEqual([
      'В корзине',
      'Дважды',
    ]);
  });

  it('lists the notes of events, most recently changed first', async () => {
    const standup = await meeting('Планёрка');
    const review = await meeting('Ревью');
    const older = await createNote(null, 'Старая');
    tick();
    const newer = await createNote(null, 'Новая');
    const other = await createNote(null, 'Чужая');
    await addNoteLink(older, { eventId: standup });
    await addNoteLink(newer, { eventId: review });
    await addNoteLink(other, { eventId: 'another' });
    await addNoteLink(other, { date: '2025-03-05' });

    expect(await listEventNotes([standup, review])).toEqual([
      { noteId: newer, title: 'Новая', date: null, eventId: review, isDaily: false },
      { noteId: older, title: 'Старая', date: null, eventId: standup, isDaily: false },
    ]);
    expect(await listEventNotes([])).toEqual([]);
  });
});

describe('daily notes', () => {
  async function stored(id: string) {
    const [row] = await getDatabase().select<Record<string, unknown>>(
      'SELECT title, content, daily_date, folder_id, trashed_at, deleted_at, updated_at FROM notes WHERE id = $1',
      [id],
    );
    return row;
  }

  it('is made once with the date as its id; a visible one is left as it is', async () => {
    expect(await ensureDailyNote('2025-03-05', '5 марта 2025')).toBe('daily:2025-03-05');
    await updateNote('daily:2025-03-05', { content: 'текст' });
    tick();
    await ensureDailyNote('2025-03-05', 'другой');
    expect(await stored('daily:2025-03-05')).toEqual({
      title: '5 марта 2025',
      content: 'текст',
      daily_date: '2025-03-05',
      folder_id: null,
      trashed_at: null,
      deleted_at: null,
      updated_at: NOW,
    });
  });

  it('a trashed one comes back with its title and content, out of a folder that is gone', async () => {
    const id = await ensureDailyNote('2025-03-05', '5 марта 2025');
    await getDatabase().execute(
      "INSERT INTO folders (id, name, created_at, updated_at, deleted_at) VALUES ('f', 'Архив', 0, 0, 1)",
    );
    await updateNote(id, { content: 'текст', title: 'Мой день', folderId: 'f' });
    await trashNote(id);
    tick();
    await ensureDailyNote('2025-03-05', '5 марта 2025');
    expect(await stored(id)).toMatchObject({
      title: 'Мой день',
      content: 'текст',
      folder_id: null,
      trashed_at: null,
      updated_at: clock,
    });
  });

  it('one deleted for good comes back blank, as deleting left it', async () => {
    const id = await ensureDailyNote('2025-03-05', '5 марта 2025');
    await updateNote(id, { content: 'текст' });
    await deleteNoteForever(id);
    await ensureDailyNote('2025-03-05', '5 марта 2025');
    expect(await stored(id)).toMatchObject({
      title: '',
      content: '',
      deleted_at: null,
      daily_date: '2025-03-05',
    });
  });
});
