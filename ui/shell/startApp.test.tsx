// @vitest-environment jsdom
import { act } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const opening = vi.hoisted(() => {
  const state: { finish: (error?: Error) => void } = { finish: () => {} };
  return state;
});

vi.mock('../data', () => ({
  holdLargeReplies: () => {},
  initDatabase: () =>
    new Promise<void>((resolve, reject) => {
      opening.finish = (error) => {
        if (error) reject(error);
        else resolve();
      };
    }),
}));
/** What happened, in order: the notes lists asked for, the app rendered. */
const happened = vi.hoisted((): string[] => []);
vi.mock('../notes', () => ({
  refreshNotes: () => {
    happened.push('notes asked for');
    return Promise.resolve();
  },
}));
vi.mock('./App', () => ({
  App: () => {
    happened.push('app rendered');
    return <p>приложение</p>;
  },
}));
vi.mock('../boards', () => ({
  dueCardToOccurrence: vi.fn(),
  listDueCards: vi.fn(),
  listOverdueCards: vi.fn(),
  patchCard: vi.fn(),
}));
vi.mock('../calendar', () => ({ connectDueCards: () => {} }));

const { startApp, WAITING_NOTICE_MS } = await import('./startApp');

let container: HTMLElement;

beforeEach(() => {
  vi.useFakeTimers();
  container = document.createElement('div');
  document.body.append(container);
  happened.length = 0;
});

afterEach(() => {
  vi.useRealTimers();
  container.remove();
});

async function wait(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

describe('the start while the database opens', () => {
  it('shows nothing for a quick open, then the app', async () => {
    const started = startApp(container);
    await wait(WAITING_NOTICE_MS - 50);
    expect(container.textContent).toBe('');
    expect(happened).toEqual([]);
    await act(async () => {
      opening.finish();
      await started;
    });
    await wait(WAITING_NOTICE_MS);
    expect(container.textContent).toBe('приложение');
    // The host reads the lists while the app renders, and they are asked for once.
    expect(happened.filter((event) => event === 'notes asked for')).toHaveLength(1);
    expect(happened[0]).toBe('notes asked for');
  });

  it('says it is preparing the database when the open takes long, and gives way to the app or the failure', async () => {
    for (const failure of [undefined, new Error('диск недоступен')]) {
      vi.spyOn(console, 'error').mockImplementation(() => {});
      const started = startApp(container);
      await wait(WAITING_NOTICE_MS + 10);
      expect(container.querySelector('[role="status"]')?.textContent).toBe('Подготовка базы данных…');
      await act(async () => {
        opening.finish(failure);
        await started;
      });
      expect(container.textContent).toContain(failure ? 'Не удалось открыть базу данных' : 'приложение');
      expect(container.textContent).not.toContain('Подготовка');
      expect(happened.includes('notes asked for')).toBe(!failure);
      happened.length = 0;
    }
  });
});
