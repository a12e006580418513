// @vitest-environment jsdom
/// <reference types="node" />
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent, { type UserEvent } from '@testing-library/user-event';
import { Pencil, Trash2 } from 'lucide-react';
import { readFileSync } from 'node:fs';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ModalBackdrop } from '../dialogs/ModalBackdrop';
import { DropdownMenu, type MenuItem } from './DropdownMenu';

let user: UserEvent;

// Vitest hands CSS imports over empty, so the stylesheets are read as the browser would get them.
const stylesheet = (path: string) => readFileSync(new URL(path, import.meta.url), 'utf8');
const layerStyles = stylesheet('../layers.css');
const dialogStyles = stylesheet('../dialogs/dialogs.css');
const menuStyles = stylesheet('./menus.css');

beforeEach(() => {
  user = userEvent.setup();
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function actionItems() {
  return [
    { label: 'Переименовать', icon: Pencil, onSelect: vi.fn() },
    { label: 'Переместить…', onSelect: vi.fn() },
    { label: 'Удалить', icon: Trash2, danger: true, onSelect: vi.fn() },
  ] as const satisfies readonly MenuItem[];
}

function renderMenu(items: readonly MenuItem[], props: { align?: 'start' | 'end'; width?: number } = {}) {
  render(
    <DropdownMenu
      {...props}
      items={items}
      trigger={(open) => (
        <button type="button" onClick={open}>
          Ещё
        </button>
      )}
    />,
  );
  return screen.getByRole('button', { name: 'Ещё' });
}

const focusedText = () => document.activeElement?.textContent;

describe('DropdownMenu', () => {
  it('moves through the items with the keyboard and runs the chosen one after closing', async () => {
    const items = actionItems();
    const trigger = renderMenu(items);

    await user.click(trigger);
    const menu = screen.getByRole('menu');
    expect(
      within(menu)
        .getAllByRole('menuitem')
        .map((item) => item.textContent),
    ).toEqual(['Переименовать', 'Переместить…', 'Удалить']);
    expect(focusedText()).toBe('Переименовать');

    const walk: [string, string][] = [
      ['{ArrowUp}', 'Удалить'],
      ['{ArrowDown}', 'Переименовать'],
      ['{End}', 'Удалить'],
      ['{Home}', 'Переименовать'],
      ['{ArrowDown}', 'Переместить…'],
    ];
    for (const [key, expected] of walk) {
      await user.keyboard(key);
      expect(focusedText(), key).toBe(expected);
    }

    await user.keyboard('{Enter}');
    expect(items[1].onSelect).toHaveBeenCalledTimes(1);
    expect(items[0].onSelect).not.toHaveBeenCalled();
    expect(items[2].onSelect).not.toHaveBeenCalled();
    expect(screen.queryByRole('menu')).toBeNull();
    expect(document.activeElement).toBe(trigger);
  });

  it('announces a single-choice list with its checked item, focused, and a check column on every row', async () => {
    const labels = ['Сначала новые', 'Сначала старые', 'По названию'];
    const items = labels.map((label) => ({ label, checked: label === 'Сначала старые', onSelect: vi.fn() }));
    await user.click(renderMenu(items));

    const radios = screen.getAllByRole('menuitemradio');
    expect(radios.map((item) => [item.textContent, item.getAttribute('aria-checked')])).toEqual([
      ['Сначала новые', 'false'],
      ['Сначала старые', 'true'],
      ['По названию', 'false'],
    ]);
    expect(radios.map((item) => item.querySelectorAll('.menu-check').length)).toEqual([1, 1, 1]);
    expect(radios.map((item) => item.querySelector('.menu-check svg') !== null)).toEqual([
      false,
      true,
      false,
    ]);
    expect(focusedText()).toBe('Сначала старые');
  });

  it.each<[string, (trigger: HTMLElement) => Promise<void> | boolean]>([
    ['Escape', () => user.keyboard('{Escape}')],
    ['a press outside', () => fireEvent.mouseDown(document.body)],
    ['a window resize', () => fireEvent(window, new Event('resize'))],
    ['the trigger once more', (trigger) => user.click(trigger)],
  ])('%s closes the menu without choosing', async (_way, leave) => {
    const items = actionItems();
    const trigger = renderMenu(items);
    await user.click(trigger);

    await act(async () => {
      await leave(trigger);
    });

    expect(screen.queryByRole('menu')).toBeNull();
    for (const item of items) expect(item.onSelect).not.toHaveBeenCalled();
  });

  it('opens upwards from a trigger near the bottom right, once its height is known', async () => {
    const trigger = renderMenu(actionItems());
    vi.spyOn(trigger, 'getBoundingClientRect').mockReturnValue(new DOMRect(960, 700, 40, 40));
    vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockReturnValue(150);

    await user.click(trigger);

    const menu = screen.getByRole('menu');
    // jsdom's window is 1024 × 768: the right edges line up and the bottom sits 4 px above the trigger.
    expect([menu.style.left, menu.style.top, menu.style.width]).toEqual(['780px', '546px', '220px']);
  });
});

describe('DropdownMenu inside a modal dialog', () => {
  const dismissDialog = vi.fn();

  beforeEach(() => {
    dismissDialog.mockClear();
    for (const css of [layerStyles, dialogStyles, menuStyles]) {
      const style = document.createElement('style');
      style.textContent = css;
      document.head.append(style);
    }
    render(
      <ModalBackdrop onDismiss={dismissDialog}>
        <div
          role="dialog"
          onKeyDown={(event) => {
            if (event.key === 'Escape') dismissDialog();
          }}
        >
          <DropdownMenu
            items={actionItems()}
            trigger={(open) => (
              <button type="button" onClick={open}>
                Колонка
              </button>
            )}
          />
        </div>
      </ModalBackdrop>,
    );
  });

  afterEach(() => {
    for (const style of document.head.querySelectorAll('style')) style.remove();
  });

  /** jsdom keeps `var(...)` unresolved, so the level is looked up among the declared ones. */
  function stackLevel(element: Element): number {
    const declared = getComputedStyle(element).zIndex;
    const variable = /^var\((--[\w-]+)\)$/.exec(declared)?.[1];
    if (!variable) return Number(declared);
    const value = new RegExp(`${variable}:\\s*(\\d+)`).exec(layerStyles)?.[1];
    return Number(value);
  }

  it('draws the menu in its own layer after the dialog and above its backdrop', async () => {
    await user.click(screen.getByRole('button', { name: 'Колонка' }));

    const menu = screen.getByRole('menu');
    const backdrop = screen.getByRole('dialog').parentElement as HTMLElement;
    expect(menu.parentElement).toBe(document.body);
    expect(backdrop.compareDocumentPosition(menu) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(stackLevel(backdrop)).toBeGreaterThan(0);
    expect(stackLevel(menu)).toBeGreaterThan(stackLevel(backdrop));
  });

  it.each<[string, () => Promise<void>]>([
    ['Escape', () => user.keyboard('{Escape}')],
    ['choosing an item', () => user.click(screen.getByRole('menuitem', { name: 'Удалить' }))],
  ])('%s closes only the menu', async (_way, leave) => {
    await user.click(screen.getByRole('button', { name: 'Колонка' }));
    await leave();

    expect(screen.queryByRole('menu')).toBeNull();
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect(dismissDialog).not.toHaveBeenCalled();
  });
});
