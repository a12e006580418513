// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter, useLocation } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNotesStore } from './notesStore';
import { BacklinksPanel } from './BacklinksPanel';
import { listBacklinks } from './noteLinks';
import type { Backlink } from './records';

vi.mock('./noteLinks', () => ({ listBacklinks: vi.fn() }));

/** Each read waits until the test answers it, so the test decides which answer arrives first. */
let pending: { title: string; answer: (found: Backlink[]) => Promise<void> }[];

beforeEach(() => {
  pending = [];
  vi.mocked(listBacklinks).mockImplementation(
    (title) =>
      new Promise((resolve) => {
        pending.push({
          title,
          answer: (found) =>
            act(async () => {
              resolve(found);
              await Promise.resolve();
            }),
        });
      }),
  );
});

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

function Location() {
  return <output>{useLocation().pathname}</output>;
}

function Panel({ noteId, title }: { noteId: string; title: string }) {
  return (
    <MemoryRouter>
      <BacklinksPanel noteId={noteId} title={title} />
      <Location />
    </MemoryRouter>
  );
}

const rows = () => screen.queryAllByRole('link').map((link) => link.textContent);

describe('BacklinksPanel', () => {
  it('lists the notes in the order read, with a count and a name for untitled ones', async () => {
    render(<Panel noteId="target" title="План" />);
    expect(vi.mocked(listBacklinks)).toHaveBeenCalledWith('План', 'target');
    await pending[0]?.answer([
      { id: 'recent', title: 'Недавняя' },
      { id: 'untitled', title: '' },
      { id: 'old', title: 'Старая' },
    ]);

    expect(screen.getByRole('heading').textContent).toBe('Ссылаются на эту заметку · 3');
    expect(rows()).toEqual(['Недавняя', 'Без названия', 'Старая']);

    await userEvent.click(screen.getByRole('link', { name: 'Без названия' }));
    expect(screen.getByRole('status').textContent).toBe('/notes/untitled');
  });

  it('shows nothing when no note links here', async () => {
    render(<Panel noteId="n" title="Одинокая" />);
    await pending[0]?.answer([]);
    expect(screen.queryByRole('heading')).toBeNull();
    expect(rows()).toEqual([]);
  });

  it('keeps the newer answer when an older one for a previous title arrives later', async () => {
    const { rerender } = render(<Panel noteId="target" title="План" />);
    rerender(<Panel noteId="target" title="План работ" />);
    expect(pending.map((read) => read.title)).toEqual(['План', 'План работ']);

    await pending[1]?.answer([{ id: 'new', title: 'Про план работ' }]);
    await pending[0]?.answer([{ id: 'old', title: 'Про план' }]);
    expect(rows()).toEqual(['Про план работ']);
  });

  it('reads again when the notes store reloads', async () => {
    render(<Panel noteId="target" title="План" />);
    await pending[0]?.answer([{ id: 'a', title: 'Первая' }]);

    act(() => {
      useNotesStore.setState({ notes: [] });
    });
    expect(pending).toHaveLength(2);
    await pending[1]?.answer([
      { id: 'b', title: 'Вторая' },
      { id: 'a', title: 'Первая' },
    ]);
    expect(rows()).toEqual(['Вторая', 'Первая']);
  });
});
