// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Tag } from './records';
import { deleteTagWithConfirm, renameTagWithPrompt } from './tagActions';
import { TagFilterBar } from './TagFilterBar';

vi.mock('./tagActions', () => ({ deleteTagWithConfirm: vi.fn(), renameTagWithPrompt: vi.fn() }));

function tag(id: string, name: string): Tag {
  return { id, name, color: null, createdAt: 1, updatedAt: 1, deletedAt: null };
}

const TAGS = [tag('w', 'Работа'), tag('h', 'Дом'), tag('p', 'Проект')];

let user: UserEvent;

beforeEach(() => {
  user = userEvent.setup();
});

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

/** Keeps the selection as a list page would and shows it, so each click's result is visible. */
function Owner({ initial }: { initial: string[] }) {
  const [selected, setSelected] = useState(initial);
  return (
    <>
      <TagFilterBar tags={TAGS} selectedIds={selected} onChange={setSelected} />
      <output>{selected.join(',')}</output>
    </>
  );
}

const selection = () => screen.getByRole('status').textContent;
const pressed = () =>
  screen
    .getAllByRole('button', { pressed: true })
    .map((button) => button.textContent)
    .join(',');

describe('TagFilterBar', () => {
  it('toggles tags in the order clicked, and "Все" clears them', async () => {
    render(<Owner initial={[]} />);
    expect(pressed()).toBe('Все');

    const clicks: [string, string, string][] = [
      ['Проект', 'p', 'Проект'],
      ['Работа', 'p,w', 'Работа,Проект'],
      ['Проект', 'w', 'Работа'],
      ['Дом', 'w,h', 'Работа,Дом'],
      ['Все', '', 'Все'],
    ];
    for (const [name, expectedSelection, expectedPressed] of clicks) {
      await user.click(screen.getByRole('button', { name }));
      expect(selection(), name).toBe(expectedSelection);
      expect(pressed(), name).toBe(expectedPressed);
    }
  });

  it.each([
    { deleted: true, left: 'p' },
    { deleted: false, left: 'w,p' },
  ])(
    'deleting from the context menu (confirmed: $deleted) leaves $left selected',
    async ({ deleted, left }) => {
      vi.mocked(deleteTagWithConfirm).mockResolvedValue(deleted);
      render(<Owner initial={['w', 'p']} />);

      fireEvent.contextMenu(screen.getByRole('button', { name: 'Работа' }));
      await user.click(screen.getByRole('menuitem', { name: 'Удалить тег' }));

      expect(deleteTagWithConfirm).toHaveBeenCalledWith(TAGS[0]);
      expect(selection()).toBe(left);
    },
  );

  it('renames from the context menu without touching the selection', async () => {
    render(<Owner initial={['h']} />);
    fireEvent.contextMenu(screen.getByRole('button', { name: 'Проект' }));
    await user.click(screen.getByRole('menuitem', { name: 'Переименовать' }));
    expect(renameTagWithPrompt).toHaveBeenCalledWith(TAGS[2]);
    expect(selection()).toBe('h');
  });
});
