// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import {
  pickFolderDialog,
  useFolderPickerStore,
  type PickedFolder,
  type PickFolderOptions,
} from '../../shared';
import { FolderPickerHost } from './FolderPickerHost';

// Display order as the notes store holds it: siblings ordered, parents and children interleaved.
const FOLDERS = [
  { id: 'work', parentId: null, name: 'Работа' },
  { id: 'projects', parentId: 'work', name: 'Проекты' },
  { id: 'reports', parentId: 'work', name: 'Отчёты' },
  { id: 'quarter', parentId: 'projects', name: 'Квартал' },
  { id: 'archive', parentId: null, name: 'Архив' },
  { id: 'home', parentId: null, name: 'Личное' },
];
const ROOT = 'Корень (без родительской папки)';

let user: UserEvent;

beforeEach(() => {
  user = userEvent.setup();
  render(<FolderPickerHost folders={FOLDERS} />);
});

afterEach(() => {
  act(() => {
    useFolderPickerStore.setState({ request: null });
  });
  cleanup();
});

function pick(options: PickFolderOptions): Promise<PickedFolder | null> {
  let answer!: Promise<PickedFolder | null>;
  act(() => {
    answer = pickFolderDialog(options);
  });
  return answer;
}

/** Each row as name, left indent, enabled, "сейчас здесь". */
function rows() {
  return within(screen.getByRole('list'))
    .getAllByRole('button')
    .map((row) => [
      row.querySelector('.folder-picker-name')?.textContent,
      row.style.paddingLeft,
      !(row as HTMLButtonElement).disabled,
      row.textContent.includes('сейчас здесь'),
    ]);
}

it('lists the tree depth first and shuts out the moving folder, its subtree and its current parent', () => {
  void pick({ title: 'Переместить «Проекты»', movingFolderId: 'projects', currentParentId: 'work' });

  expect(screen.getByRole('dialog', { name: 'Переместить «Проекты»' })).toBeTruthy();
  expect(rows()).toEqual([
    [ROOT, '12px', true, false],
    ['Работа', '12px', false, true],
    ['Проекты', '30px', false, false],
    ['Квартал', '48px', false, false],
    ['Отчёты', '30px', true, false],
    ['Архив', '12px', true, false],
    ['Личное', '12px', true, false],
  ]);
});

it('marks the top level as the current place of a top-level folder', () => {
  void pick({ title: 'Переместить «Архив»', movingFolderId: 'archive', currentParentId: null });

  const [root, ...folders] = rows();
  expect(root).toEqual([ROOT, '12px', false, true]);
  expect(folders.filter(([, , enabled]) => !enabled).map(([name]) => name)).toEqual(['Архив']);
});

it.each<[string, () => Promise<void> | boolean, PickedFolder | null]>([
  ['a folder row', () => user.click(screen.getByRole('button', { name: 'Отчёты' })), { folderId: 'reports' }],
  ['the top level', () => user.click(screen.getByRole('button', { name: ROOT })), { folderId: null }],
  ['"Закрыть"', () => user.click(screen.getByRole('button', { name: 'Закрыть' })), null],
  [
    'a press on the backdrop',
    () => user.click(screen.getByRole('dialog').parentElement as HTMLElement),
    null,
  ],
  ['Escape outside the panel', () => fireEvent.keyDown(document.body, { key: 'Escape' }), null],
])('%s resolves %j and closes the picker', async (_way, leave, expected) => {
  const answer = pick({
    title: 'Переместить «Квартал»',
    movingFolderId: 'quarter',
    currentParentId: 'projects',
  });

  await act(async () => {
    await leave();
  });

  expect(await answer).toEqual(expected);
  expect(screen.queryByRole('dialog')).toBeNull();
});

it('ignores clicks on disabled rows and keeps its Escape from the page', async () => {
  const pageListener = vi.fn();
  window.addEventListener('keydown', pageListener);
  try {
    const answer = pick({
      title: 'Переместить «Проекты»',
      movingFolderId: 'projects',
      currentParentId: 'work',
    });
    await user.click(screen.getByRole('button', { name: 'Квартал' }));
    expect(screen.getByRole('dialog')).toBeTruthy();

    await user.keyboard('{Escape}');
    expect(await answer).toBeNull();
    expect(pageListener).not.toHaveBeenCalled();
  } finally {
    window.removeEventListener('keydown', pageListener);
  }
});
