// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { confirmDialog, promptDialog, useDialogStore, type PromptOptions } from '../../shared';
import { DialogHost } from './DialogHost';

let user: UserEvent;

beforeEach(() => {
  user = userEvent.setup();
  render(<DialogHost />);
});

afterEach(() => {
  // A test that leaves its dialog open must not hand it to the next one.
  act(() => {
    useDialogStore.setState({ request: null });
  });
  cleanup();
});

/** Opens through the public call and records whether the dialog was already cleared on resolution. */
function ask<T>(open: () => Promise<T>): Promise<{ value: T; clearedFirst: boolean }> {
  let answer!: Promise<T>;
  act(() => {
    answer = open();
  });
  return answer.then((value) => ({ value, clearedFirst: useDialogStore.getState().request === null }));
}

const dialog = () => screen.getByRole('dialog');
const backdrop = () => {
  const element = dialog().parentElement;
  if (!element) throw new Error('the dialog has no backdrop');
  return element;
};
/** The prompt selects its text one frame after opening. */
const nextFrame = () =>
  act(
    () =>
      new Promise<void>((resolve) => {
        requestAnimationFrame(() => {
          resolve();
        });
      }),
  );

describe('confirmDialog', () => {
  it.each<[string, boolean, () => Promise<void>]>([
    ['the confirm button', true, () => user.click(screen.getByRole('button', { name: 'Удалить' }))],
    ['Enter on the confirm button, which has the focus', true, () => user.keyboard('{Enter}')],
    ['"Отмена"', false, () => user.click(screen.getByRole('button', { name: 'Отмена' }))],
    ['Escape', false, () => user.keyboard('{Escape}')],
    ['a press on the backdrop', false, () => user.click(backdrop())],
  ])('%s resolves %s and closes the dialog', async (_way, expected, leave) => {
    const answer = ask(() =>
      confirmDialog({
        title: 'Удалить папку «Работа»?',
        message: 'Вложенные папки тоже будут удалены.',
        confirmLabel: 'Удалить',
        danger: true,
      }),
    );
    expect(dialog().textContent).toContain('Вложенные папки тоже будут удалены.');

    await leave();

    expect(await answer).toEqual({ value: expected, clearedFirst: true });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('labels the confirm button "OK" and focuses it when nothing else is given', () => {
    void ask(() => confirmDialog({ title: 'Продолжить?' }));
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'OK' }));
  });

  it('cancels a question that is still open when another one is asked', async () => {
    const first = ask(() => confirmDialog({ title: 'Первый?' }));
    const second = ask(() => confirmDialog({ title: 'Второй?' }));

    expect((await first).value).toBe(false);
    expect(screen.getByRole('heading').textContent).toBe('Второй?');
    await user.click(screen.getByRole('button', { name: 'OK' }));
    expect((await second).value).toBe(true);
  });
});

describe('promptDialog', () => {
  it.each<[string, Omit<PromptOptions, 'title'>, string, string | null]>([
    ['typing replaces the selected initial text', { initial: 'Старое' }, 'Новое{Enter}', 'Новое'],
    ['blanks around the entry are trimmed', {}, '  Работа  {Enter}', 'Работа'],
    ['an untouched initial text is the answer', { initial: 'Работа' }, '{Enter}', 'Работа'],
    ['an empty entry is a cancel', {}, '{Enter}', null],
    ['a blank entry is a cancel', {}, '   {Enter}', null],
    ['an empty entry is an answer when allowed', { allowEmpty: true }, '{Enter}', ''],
    ['a blank entry is the empty text when allowed', { allowEmpty: true }, '   {Enter}', ''],
    ['Escape discards the entry', { initial: 'Работа' }, 'Дом{Escape}', null],
  ])('%s', async (_case, options, keys, expected) => {
    const answer = ask(() => promptDialog({ title: 'Переименовать папку', ...options }));
    const field = screen.getByRole('textbox', { name: 'Переименовать папку' });
    expect(document.activeElement).toBe(field);
    await nextFrame();

    await user.keyboard(keys);

    expect(await answer).toEqual({ value: expected, clearedFirst: true });
  });

  it.each<[string, string, string | null]>([
    ['the confirm button', 'Создать', 'Проекты'],
    ['"Отмена"', 'Отмена', null],
  ])('%s resolves %s', async (_way, button, expected) => {
    const answer = ask(() =>
      promptDialog({ title: 'Новая папка', placeholder: 'Название', confirmLabel: 'Создать' }),
    );
    await user.type(screen.getByPlaceholderText('Название'), 'Проекты');
    await user.click(screen.getByRole('button', { name: button }));
    expect((await answer).value).toBe(expected);
  });

  it('keeps keys typed before its first frame instead of selecting them away', async () => {
    const answer = ask(() => promptDialog({ title: 'Новая папка' }));
    await user.keyboard('Про');
    await nextFrame();
    await user.keyboard('екты{Enter}');
    expect((await answer).value).toBe('Проекты');
  });

  it('keeps Escape from a page that listens for it on the window', async () => {
    const pageListener = vi.fn();
    window.addEventListener('keydown', pageListener);
    try {
      const answer = ask(() => promptDialog({ title: 'Ссылка на заметку' }));
      await user.keyboard('{Escape}');
      expect((await answer).value).toBeNull();
      expect(pageListener).not.toHaveBeenCalled();
    } finally {
      window.removeEventListener('keydown', pageListener);
    }
  });

  it('stays open when a press starts in the field and ends on the backdrop', async () => {
    void ask(() => promptDialog({ title: 'Новая колонка', initial: 'Готово' }));
    const field = screen.getByRole('textbox');

    await user.pointer([
      { keys: '[MouseLeft>]', target: field },
      { target: backdrop() },
      { keys: '[/MouseLeft]' },
    ]);

    expect(screen.getByRole('dialog')).toBe(dialog());
    expect(useDialogStore.getState().request).not.toBeNull();
  });
});
