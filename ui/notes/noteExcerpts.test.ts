import { describe, expect, it } from 'vitest';
import { NoteExcerpts, type ExcerptRow } from './noteExcerpts';

/** A database of excerpts the test edits, and the id lists each load asked for. */
function fakeNotes(initial: Record<string, ExcerptRow>) {
  const notes = new Map(Object.entries(initial));
  const loads: string[][] = [];
  const excerpts = new NoteExcerpts((ids) => {
    loads.push([...ids]);
    return Promise.resolve(ids.flatMap((id) => notes.get(id) ?? []));
  });
  return { notes, loads, excerpts };
}

const row = (id: string, updatedAt: number, excerpt: string): ExcerptRow => ({ id, updatedAt, excerpt });

/** Lets queued microtasks and the loads they start settle. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('note excerpts', () => {
  it('loads the asks of one render together, and again only for a note changed since', async () => {
    const { notes, loads, excerpts } = fakeNotes({ a: row('a', 1, 'альфа'), b: row('b', 1, '') });
    let notified = 0;
    excerpts.subscribe(() => notified++);

    excerpts.request('a', 1);
    excerpts.request('b', 1);
    excerpts.request('gone', 1);
    expect(excerpts.get('a')).toBeUndefined();
    await settle();
    expect(loads).toEqual([['a', 'b', 'gone']]);
    expect([excerpts.get('a'), excerpts.get('b'), excerpts.get('gone')]).toEqual([
      { updatedAt: 1, text: 'альфа' },
      { updatedAt: 1, text: '' },
      undefined,
    ]);
    expect(notified).toBe(1);

    excerpts.request('a', 1);
    await settle();
    expect(loads).toHaveLength(1);

    notes.set('a', row('a', 2, 'альфа, правка'));
    excerpts.request('a', 2);
    // An ask while the same note is on its way adds nothing.
    excerpts.request('a', 2);
    await settle();
    expect(loads).toEqual([['a', 'b', 'gone'], ['a']]);
    expect(excerpts.get('a')).toEqual({ updatedAt: 2, text: 'альфа, правка' });
  });

  it('keeps the excerpt shown until a newer one arrives, and tells no one of an unchanged load', async () => {
    const { notes, excerpts } = fakeNotes({ a: row('a', 1, 'старый') });
    excerpts.request('a', 1);
    await settle();
    let notified = 0;
    excerpts.subscribe(() => notified++);

    notes.set('a', row('a', 3, 'новый'));
    excerpts.request('a', 3);
    expect(excerpts.get('a')?.text).toBe('старый');
    await settle();
    expect(excerpts.get('a')?.text).toBe('новый');
    expect(notified).toBe(1);

    excerpts.watch('a');
    (await excerpts.reloadWatched())();
    expect(notified).toBe(1);
  });

  it('reloads only the notes rows are watching, and publishes them when told', async () => {
    const { notes, loads, excerpts } = fakeNotes({
      a: row('a', 1, 'а'),
      b: row('b', 1, 'б'),
      c: row('c', 1, 'в'),
    });
    const stopA = excerpts.watch('a');
    excerpts.watch('b');
    // Two rows of one note (a pinned list and the rest, say): it stays watched while either is shown.
    const stopSecondB = excerpts.watch('b');
    excerpts.watch('c')();
    stopA();
    stopSecondB();

    notes.set('b', row('b', 2, 'б, правка'));
    const publish = await excerpts.reloadWatched();
    expect(loads).toEqual([['b']]);
    expect(excerpts.get('b')).toBeUndefined();
    publish();
    expect(excerpts.get('b')).toEqual({ updatedAt: 2, text: 'б, правка' });
  });

  it('asks for nothing on a reload when no row is watching', async () => {
    const { loads, excerpts } = fakeNotes({});
    (await excerpts.reloadWatched())();
    expect(loads).toEqual([]);
  });
});
