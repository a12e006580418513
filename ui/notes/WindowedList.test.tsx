// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { WindowedList } from './WindowedList';

const ROW = 64;
const VIEW = 640;
const ITEMS = Array.from({ length: 10_000 }, (_, index) => `note ${index}`);

function rect(top: number, height: number): DOMRect {
  return { top, bottom: top + height, height, left: 0, right: 0, width: 0, x: 0, y: top, toJSON: () => ({}) };
}

/** Where the list starts inside its scroller, as another list above it would put it. */
let listOffset = 0;

// jsdom has no layout: the scroller is a 640-pixel window and the list moves up as it scrolls.
// Set on the prototype because the first measure comes before any element could be spied on.
beforeEach(() => {
  listOffset = 0;
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    const scroller = this.closest<HTMLElement>('[data-testid="scroller"]');
    return this === scroller
      ? rect(0, VIEW)
      : rect(listOffset - (scroller?.scrollTop ?? 0), ITEMS.length * ROW);
  });
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

it('mounts only the rows near view, never all of them, and follows the scroll', () => {
  const rendered = new Set<string>();
  render(
    <div data-testid="scroller" style={{ overflowY: 'auto' }}>
      <WindowedList
        items={ITEMS}
        rowHeight={ROW}
        itemKey={(item) => item}
        renderItem={(item) => {
          rendered.add(item);
          return item;
        }}
      />
    </div>,
  );
  const shown = () => screen.getAllByRole('listitem').map((row) => row.textContent);
  expect(rendered.size).toBeLessThan(40);
  expect(shown()[0]).toBe('note 0');
  expect(screen.getByRole('list').style.height).toBe(`${ITEMS.length * ROW}px`);

  const scroller = screen.getByTestId('scroller');
  scroller.scrollTop = 5000 * ROW;
  act(() => {
    scroller.dispatchEvent(new Event('scroll'));
  });
  expect(shown()).toContain('note 5000');
  expect(shown()).toContain('note 5009');
  expect(shown()).not.toContain('note 0');
  expect(shown().length).toBeLessThan(40);
});

it('mounts no rows while it lies wholly below the view, and the first ones once scrolled to', () => {
  listOffset = 50 * ROW;
  render(
    <div data-testid="scroller" style={{ overflowY: 'auto' }}>
      <WindowedList items={ITEMS} rowHeight={ROW} itemKey={(item) => item} renderItem={(item) => item} />
    </div>,
  );
  expect(screen.queryAllByRole('listitem')).toHaveLength(0);

  const scroller = screen.getByTestId('scroller');
  scroller.scrollTop = listOffset;
  act(() => {
    scroller.dispatchEvent(new Event('scroll'));
  });
  expect(screen.getAllByRole('listitem')[0]?.textContent).toBe('note 0');
});
