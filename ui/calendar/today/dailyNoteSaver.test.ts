import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createDailyNoteSaver, DAILY_NOTE_SAVE_DELAY_MS } from './dailyNoteSaver';

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

function saverOf(exists: boolean) {
  const stored: string[] = [];
  const saver = createDailyNoteSaver({
    exists,
    store: (markdown) => {
      stored.push(markdown);
      return Promise.resolve();
    },
    onError: (error) => {
      throw error;
    },
  });
  return { saver, stored };
}

describe('daily note saver', () => {
  it('writes once, the latest text, after the quiet time that follows the last change', async () => {
    const { saver, stored } = saverOf(false);
    const produce = vi.fn(() => 'Привет');
    saver.changeContent(() => 'Прив');
    await vi.advanceTimersByTimeAsync(DAILY_NOTE_SAVE_DELAY_MS - 1);
    saver.changeContent(produce);
    await vi.advanceTimersByTimeAsync(DAILY_NOTE_SAVE_DELAY_MS - 1);
    expect(stored).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(stored).toEqual(['Привет']);
    expect(produce).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a day without a note: blank text makes none', false, ['   ', '\n\t'], []],
    [
      'a day without a note: a letter makes it, and emptying it afterwards is written',
      false,
      ['a', ''],
      ['a', ''],
    ],
    ['a day whose note exists: emptying it is written', true, [''], ['']],
  ])('%s', async (_, exists, texts, written) => {
    const { saver, stored } = saverOf(exists);
    for (const text of texts) {
      saver.changeContent(() => text);
      await saver.flush();
    }
    expect(stored).toEqual(written);
  });

  it('a flush writes what is pending at once, and the timer then writes nothing more', async () => {
    const { saver, stored } = saverOf(true);
    saver.changeContent(() => 'до перехода');
    await saver.flush();
    await saver.flush();
    await vi.advanceTimersByTimeAsync(DAILY_NOTE_SAVE_DELAY_MS * 2);
    expect(stored).toEqual(['до перехода']);
  });

  it('writes go out one after another even when an earlier one is slow', async () => {
    const order: string[] = [];
    const saver = createDailyNoteSaver({
      exists: true,
      store: async (markdown) => {
        order.push(`start ${markdown}`);
        await new Promise((resolve) => setTimeout(resolve, markdown === 'first' ? 1000 : 1));
        order.push(`end ${markdown}`);
      },
      onError: () => undefined,
    });
    saver.changeContent(() => 'first');
    void saver.flush();
    saver.changeContent(() => 'second');
    const done = saver.flush();
    await vi.advanceTimersByTimeAsync(2000);
    await done;
    expect(order).toEqual(['start first', 'end first', 'start second', 'end second']);
  });

  it('a failed write is reported and later writes still go out', async () => {
    const errors: unknown[] = [];
    const stored: string[] = [];
    const saver = createDailyNoteSaver({
      exists: true,
      store: (markdown) => {
        if (markdown === 'bad') return Promise.reject(new Error('disk full'));
        stored.push(markdown);
        return Promise.resolve();
      },
      onError: (error) => errors.push(error),
    });
    saver.changeContent(() => 'bad');
    await saver.flush();
    saver.changeContent(() => 'good');
    await saver.flush();
    expect(errors).toHaveLength(1);
    expect(stored).toEqual(['good']);
  });
});
