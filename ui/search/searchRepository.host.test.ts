import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { createEvent, deleteEventSeries, type EventFields } from '../calendar';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { createNote, deleteNoteForever, restoreNote, trashNote, updateNote } from '../notes';
import { searchAll, SEARCH_LIMIT } from './searchRepository';

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:search-all.db'));
});

beforeEach(async () => {
  const db = getDatabase();
  for (const table of ['notes', 'note_links', 'events', 'search_index']) {
    await db.execute(`DELETE FROM ${table}`);
  }
});

async function note(title: string, content = ''): Promise<string> {
  const id = await createNote(null, title);
  if (content !== '') await updateNote(id, { content });
  return id;
}

function event(title: string, description = '', overrides: Partial<EventFields> = {}): Promise<string> {
  return createEvent({
    kind: 'meeting',
    title,
    description,
    startDate: '2025-05-12',
    endDate: '2025-05-12',
    startTime: null,
    endTime: null,
    color: null,
    rrule: null,
    ...overrides,
  });
}

const ids = async (text: string) => (await searchAll(text)).map((hit) => hit.id);

describe('searchAll', () => {
  it('gives notes then events, each best first, with whole matched words marked', async () => {
    const weak = await note(
      'Список дел',
      'Утром купить хлеб, молоко, сыр и яблоки, потом планирование отпуска, звонок маме и многое другое на этой неделе',
    );
    const strong = await note('Планирование', 'Планирование недели: план на понедельник');
    await note('Без совпадений', 'ничего');
    const weekly = await event('Планёрка', 'Еженедельная', { rrule: 'FREQ=WEEKLY;BYDAY=MO' });

    expect(await searchAll('пла')).toEqual([
      {
        type: 'note',
        id: strong,
        title: '\u0001Планирование\u0002',
        snippet: '\u0001Планирование\u0002 недели: \u0001план\u0002 на понедельник',
        date: null,
      },
      {
        type: 'note',
        id: weak,
        title: 'Список дел',
        snippet:
          'Утром купить хлеб, молоко, сыр и яблоки, потом \u0001планирование\u0002 отпуска, звонок маме и многое…',
        date: null,
      },
      {
        type: 'event',
        id: weekly,
        title: '\u0001Планёрка\u0002',
        snippet: 'Еженедельная',
        date: '2025-05-12',
      },
    ]);
    // Every word has to match somewhere in the record, as a prefix.
    expect(await ids('пла отпу')).toEqual([weak]);
    expect(await ids('пла отпуск зима')).toEqual([]);
  });

  it(`stops at ${String(SEARCH_LIMIT)} of each kind, or at the limit asked for`, async () => {
    for (let i = 0; i < SEARCH_LIMIT + 3; i++) {
      await note(`Отчёт ${String(i)}`);
      await event(`Отчёт ${String(i)}`);
    }
    const hits = await searchAll('отч');
    expect(hits.filter((hit) => hit.type === 'note')).toHaveLength(SEARCH_LIMIT);
    expect(hits.filter((hit) => hit.type === 'event')).toHaveLength(SEARCH_LIMIT);
    expect((await searchAll('отч', 2)).map((hit) => hit.type)).toEqual(['note', 'note', 'event', 'event']);
  });

  it('never finds trashed or deleted notes or deleted events; a restored note is found again', async () => {
    const trashed = await note('Ремонт кухни');
    const deleted = await note('Ремонт ванной');
    const live = await note('Ремонт балкона');
    const gone = await event('Ремонт машины');
    await trashNote(trashed);
    await deleteNoteForever(deleted);
    await deleteEventSeries(gone);
    expect(await ids('ремонт')).toEqual([live]);

    await restoreNote(trashed);
    expect((await ids('ремонт')).toSorted()).toEqual([live, trashed].toSorted());
  });

  it('fills the limit with live notes when the best matches are all out of sight', async () => {
    const weak = [
      await note('Смета', 'смета на ремонт и прочие расходы этого месяца'),
      await note('Планы', 'ремонт когда-нибудь потом, после отпуска и переезда'),
    ];
    for (let i = 0; i < 3; i++) {
      const strong = await note('Ремонт', 'ремонт ремонт');
      if (i === 0) await deleteNoteForever(strong);
      else await trashNote(strong);
    }
    expect((await searchAll('ремонт', 2)).map((hit) => hit.id).toSorted()).toEqual(weak.toSorted());
  });

  it('treats operators, quotes and SQL in the text as words, and runs nothing for quotes alone', async () => {
    const plan = await note('План', 'near план встречи');
    await note('Другое', 'title и body');
    const cases: [string, string[]][] = [
      ['(план)', [plan]],
      ['план -', [plan]],
      ['NEAR(план', [plan]],
      ['"план" OR "другое"', []],
      ['title:план', []],
      ['план*', [plan]],
      ['^план', [plan]],
      ["'); DROP TABLE notes; --", []],
      ['""', []],
    ];
    for (const [text, expected] of cases) {
      expect(await ids(text), text).toEqual(expected);
    }
    expect(await ids('план')).toEqual([plan]);
  });

  it('finds words written with "ё" when typed with "е", and the reverse, marking them as stored', async () => {
    const tree = await note('Ёлка', 'зелёная и пушистая');
    const plain = await note('Новая елка', 'зеленая');
    expect((await ids('елка')).toSorted()).toEqual([tree, plain].toSorted());
    expect((await ids('ёлка')).toSorted()).toEqual([tree, plain].toSorted());
    expect((await ids('зеле пуш')).toSorted()).toEqual([tree]);
    const snippets = async (text: string) => (await searchAll(text)).map((hit) => hit.snippet).toSorted();
    const marked = ['\u0001зелёная\u0002 и пушистая', '\u0001зеленая\u0002'].toSorted();
    expect(await snippets('зелен')).toEqual(marked);
    expect(await snippets('зелён')).toEqual(marked);
  });
});
