import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createSearchRunner, SEARCH_DELAY_MS } from './searchRunner';

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

/** A search whose answers come back only when the test settles them, in any order. */
function controlledSearch() {
  const pending = new Map<string, { resolve: (v: string) => void; reject: (e: Error) => void }>();
  const search = vi.fn(
    (text: string) =>
      new Promise<string>((resolve, reject) => {
        pending.set(text, { resolve, reject });
      }),
  );
  const answers: [string, string][] = [];
  const onAnswer = (text: string, answer: string) => answers.push([text, answer]);
  const settle = async (text: string, answer: string | Error) => {
    const entry = pending.get(text);
    if (!entry) throw new Error(`no search for ${text}`);
    if (answer instanceof Error) entry.reject(answer);
    else entry.resolve(answer);
    await vi.advanceTimersByTimeAsync(0);
  };
  return { search, answers, onAnswer, settle };
}

describe('search runner', () => {
  it('searches once per pause in typing, with the text at the pause', async () => {
    const s = controlledSearch();
    const runner = createSearchRunner(s.search, s.onAnswer);
    for (const text of ['п', 'пл', 'пла']) {
      runner.change(text);
      await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS - 1);
    }
    expect(s.search).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(s.search.mock.calls).toEqual([['пла']]);
    await s.settle('пла', 'hits of пла');
    expect(s.answers).toEqual([['пла', 'hits of пла']]);
  });

  it('drops a slow answer that comes after a newer one, and any answer to a text since changed', async () => {
    const s = controlledSearch();
    const runner = createSearchRunner(s.search, s.onAnswer);
    runner.change('пла');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    runner.change('план');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    await s.settle('план', 'new');
    await s.settle('пла', 'old and slow');
    expect(s.answers).toEqual([['план', 'new']]);

    // Cleared while the search ran: its answer must not come back over the empty text.
    runner.change('встреча');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    runner.change('  ');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS * 2);
    await s.settle('встреча', 'late');
    expect(s.answers).toEqual([['план', 'new']]);
    expect(s.search).toHaveBeenCalledTimes(3);
  });

  it('hands on nothing for a failed search, and nothing after it is disposed', async () => {
    const s = controlledSearch();
    const runner = createSearchRunner(s.search, s.onAnswer);
    runner.change('x');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    await s.settle('x', new Error('fts5: syntax error'));

    runner.change('y');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    runner.dispose();
    await s.settle('y', 'after close');
    runner.change('z');
    await vi.advanceTimersByTimeAsync(SEARCH_DELAY_MS);
    expect(s.answers).toEqual([]);
    expect(s.search).toHaveBeenCalledTimes(2);
  });
});
