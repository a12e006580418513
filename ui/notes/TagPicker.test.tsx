// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNotesStore } from './notesStore';
import type { Tag } from './records';
import { TagPicker } from './TagPicker';

// The notes store reads its tag list from this module too; the tests set the store's state themselves.
vi.mock('./tagRepository', () => ({
  ensureTag: vi.fn(() => Promise.resolve('created')),
  listTags: vi.fn(() => Promise.resolve([])),
}));

function tag(id: string, name: string): Tag {
  return { id, name, color: null, createdAt: 1, updatedAt: 1, deletedAt: null };
}

let user: UserEvent;
/** Every call of the owner's callback and of the store reload, in the order they happened. */
let calls: string[];

beforeEach(() => {
  user = userEvent.setup();
  calls = [];
  useNotesStore.setState({
    tags: [tag('w', 'Работа'), tag('h', 'Дом'), tag('p', 'Проект')],
    refresh: () => {
      calls.push('refresh');
      return Promise.resolve();
    },
  });
});

afterEach(() => {
  cleanup();
});

/** Owns the id list as a note page would, so chips follow each change. */
function Owner({ initial, disabled }: { initial: string[]; disabled?: boolean }) {
  const [tagIds, setTagIds] = useState(initial);
  return (
    <TagPicker
      tagIds={tagIds}
      disabled={disabled}
      onChange={(next) => {
        calls.push(`change ${next.join(',')}`);
        setTagIds(next);
      }}
    />
  );
}

const input = () => screen.getByRole('combobox');
const highlighted = () => screen.getByRole('option', { selected: true }).textContent;
const chips = () =>
  screen.queryAllByRole('button', { name: /^Убрать тег / }).map((button) => button.ariaLabel);

describe('TagPicker', () => {
  it('moves the highlight with the arrows, stopping at both ends, and Enter chooses it', async () => {
    render(<Owner initial={[]} />);
    await user.click(input());
    expect(highlighted()).toBe('Работа');

    const walk: [string, string][] = [
      ['{ArrowUp}', 'Работа'],
      ['{ArrowDown}', 'Дом'],
      ['{ArrowDown}', 'Проект'],
      ['{ArrowDown}', 'Проект'],
      ['{ArrowUp}', 'Дом'],
    ];
    for (const [key, expected] of walk) {
      await user.keyboard(key);
      expect(highlighted(), key).toBe(expected);
    }

    // Typing starts over from the first entry.
    await user.keyboard('о');
    expect(highlighted()).toBe('Работа');
    await user.keyboard('{ArrowDown}{Enter}');
    expect(calls).toEqual(['change h', 'refresh']);
    expect(input()).toHaveProperty('value', '');
    expect(chips()).toEqual(['Убрать тег Дом']);
  });

  it('attaches the first offered tag on Enter in an empty input', async () => {
    render(<Owner initial={['w']} />);
    await user.click(input());
    await user.keyboard('{Enter}');
    expect(calls).toEqual(['change w,h', 'refresh']);
  });

  it('creates a typed tag that does not exist and attaches it', async () => {
    render(<Owner initial={['w']} />);
    await user.click(input());
    await user.keyboard('#Отпуск');
    expect(highlighted()).toBe('Создать «Отпуск»');
    await user.keyboard('{Enter}');
    expect(calls).toEqual(['change w,created', 'refresh']);
  });

  it('closes the list and leaves the input on Escape', async () => {
    render(<Owner initial={[]} />);
    await user.click(input());
    expect(screen.getByRole('listbox')).toBeTruthy();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(document.activeElement).not.toBe(input());
  });

  it('chooses a clicked entry without the input losing the focus first', async () => {
    render(<Owner initial={[]} />);
    await user.click(input());
    await user.click(screen.getByRole('option', { name: 'Проект' }));
    expect(calls).toEqual(['change p', 'refresh']);
    expect(document.activeElement).toBe(input());
  });

  const WORK = 'Убрать тег Работа';
  const HOME = 'Убрать тег Дом';
  it.each([
    {
      what: 'removes the last chip',
      initial: ['w', 'h'],
      typed: '',
      calls: ['change w', 'refresh'],
      left: [WORK],
    },
    { what: 'does nothing with no chips', initial: [], typed: '', calls: [], left: [] },
    {
      what: 'edits typed text, not the chips',
      initial: ['w', 'h'],
      typed: 'пр',
      calls: [],
      left: [WORK, HOME],
    },
    // An id whose tag was deleted shows no chip, so the last one shown is what goes.
    {
      what: 'removes the last chip shown',
      initial: ['w', 'h', 'gone'],
      typed: '',
      calls: ['change w,gone', 'refresh'],
      left: [WORK],
    },
  ])('Backspace $what', async ({ initial, typed, ...expected }) => {
    render(<Owner initial={initial} />);
    await user.click(input());
    if (typed) await user.keyboard(typed);
    await user.keyboard('{Backspace}');
    expect(calls).toEqual(expected.calls);
    expect(chips()).toEqual(expected.left);
  });

  it('removes a chip by its cross and tells when nothing is left to offer', async () => {
    render(<Owner initial={['w', 'h', 'p']} />);
    await user.click(input());
    expect(screen.getByText('Все теги уже добавлены')).toBeTruthy();
    await user.click(screen.getByRole('button', { name: 'Убрать тег Дом' }));
    expect(calls).toEqual(['change w,p', 'refresh']);
  });

  it('shows chips alone when disabled', () => {
    render(<Owner initial={['w']} disabled />);
    expect(screen.getByText('Работа')).toBeTruthy();
    expect(screen.queryByRole('combobox')).toBeNull();
    expect(chips()).toEqual([]);
  });
});
