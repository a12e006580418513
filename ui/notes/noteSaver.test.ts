import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createNoteSaver, NOTE_SAVE_DELAY_MS, type NoteWrite } from './noteSaver';

function makeSaver(write: (change: NoteWrite) => Promise<void> = () => Promise.resolve()) {
  const writes: NoteWrite[] = [];
  const savedStates: boolean[] = [];
  const saver = createNoteSaver({
    title: 'Старое',
    content: 'старый текст',
    write: (change) => {
      writes.push(change);
      return write(change);
    },
    onSavedChange: (saved) => savedStates.push(saved),
  });
  return { saver, writes, savedStates };
}

describe('createNoteSaver', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('merges a title and a body typed within the delay into one write, 500 ms after the last edit', async () => {
    const { saver, writes, savedStates } = makeSaver();
    const produce = vi.fn(() => 'тело');
    saver.changeTitle('Н');
    saver.changeTitle('Новое');
    await vi.advanceTimersByTimeAsync(NOTE_SAVE_DELAY_MS - 100);
    saver.changeContent(produce);
    await vi.advanceTimersByTimeAsync(NOTE_SAVE_DELAY_MS - 1);
    expect(writes).toEqual([]);
    expect(produce).not.toHaveBeenCalled();

    await vi.advanceTimersByTimeAsync(1);
    expect(writes).toEqual([{ title: 'Новое', content: 'тело' }]);
    expect(produce).toHaveBeenCalledTimes(1);
    expect(savedStates.at(-1)).toBe(true);
    expect(saver.lastWritten()).toEqual({ title: 'Новое', content: 'тело' });
  });

  it('writes only the kind of change that is pending and keeps the other as last written', async () => {
    const { saver, writes } = makeSaver();
    saver.changeContent(() => '  ');
    await vi.advanceTimersByTimeAsync(NOTE_SAVE_DELAY_MS);
    expect(writes).toEqual([{ content: '  ' }]);
    expect(saver.lastWritten()).toEqual({ title: 'Старое', content: '  ' });
  });

  it('on demand cancels the timer so the same change is never written twice', async () => {
    const { saver, writes } = makeSaver();
    saver.changeTitle(' с пробелами ');
    await saver.flush();
    await saver.flush();
    await vi.advanceTimersByTimeAsync(NOTE_SAVE_DELAY_MS * 2);
    expect(writes).toEqual([{ title: ' с пробелами ' }]);
  });

  it('stays unsaved after a failed write, drops that change and writes the next edit alone', async () => {
    const write = vi
      .fn<(change: NoteWrite) => Promise<void>>()
      .mockRejectedValueOnce(new Error('disk I/O error'));
    const { saver, writes, savedStates } = makeSaver(write);
    saver.changeTitle('первое');
    await vi.advanceTimersByTimeAsync(NOTE_SAVE_DELAY_MS);
    expect(savedStates).toEqual([false]);

    saver.changeContent(() => 'второе');
    await vi.advanceTimersByTimeAsync(NOTE_SAVE_DELAY_MS);
    expect(writes).toEqual([{ title: 'первое' }, { content: 'второе' }]);
    expect(savedStates.at(-1)).toBe(true);
  });

  it('stays unsaved when an edit arrives while a write is out', async () => {
    let finish = () => {};
    const { saver, savedStates } = makeSaver(
      () =>
        new Promise<void>((resolve) => {
          finish = resolve;
        }),
    );
    saver.changeTitle('а');
    await vi.advanceTimersByTimeAsync(NOTE_SAVE_DELAY_MS);
    saver.changeTitle('аб');
    finish();
    await vi.advanceTimersByTimeAsync(0);
    expect(savedStates).toEqual([false, false]);

    await vi.advanceTimersByTimeAsync(NOTE_SAVE_DELAY_MS);
    finish();
    await vi.advanceTimersByTimeAsync(0);
    expect(savedStates.at(-1)).toBe(true);
  });
});
