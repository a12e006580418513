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
vi.mock('./App', () => ({ App: () => <p>приложение</p> }));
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
    await act(async () => {
      opening.finish();
      await started;
    });
    await wait(WAITING_NOTICE_MS);
    expect(container.textContent).toBe('приложение');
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
    }
  });
});
