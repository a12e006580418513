import { useLayoutEffect, useState, type RefObject } from 'react';
import type { KanbanCard } from '../records';

/** Space between two cards of a column, as the style sheet lays them out. */
export const CARD_GAP = 8;
/** Cards drawn beyond each edge of a column's visible part, in pixels, so a scroll shows no gap. */
const OVERSCAN = 300;
/** How far beside the board's visible part a column still draws its cards. */
const SIDE_OVERSCAN = 300;

export interface CardRange {
  /** Index of the first card drawn. */
  first: number;
  /** Index after the last card drawn. */
  last: number;
  /** Room kept for the cards above and below the drawn ones. */
  padTop: number;
  padBottom: number;
}

/**
 * The cards of a column that lie in or near its visible part, given each card's height, the top of
 * the visible part and its height. A column with no height (not laid out) draws every card.
 */
export function cardRange(heights: readonly number[], viewTop: number, viewHeight: number): CardRange {
  const count = heights.length;
  if (viewHeight <= 0) return { first: 0, last: count, padTop: 0, padBottom: 0 };
  const tops: number[] = [];
  let y = 0;
  for (const height of heights) {
    tops.push(y);
    y += height + CARD_GAP;
  }
  const total = Math.max(0, y - CARD_GAP);
  const from = viewTop - OVERSCAN;
  const to = viewTop + viewHeight + OVERSCAN;
  let first = tops.findIndex((top, index) => top + (heights[index] ?? 0) >= from);
  if (first === -1) first = count;
  let last = tops.findIndex((top, index) => index >= first && top > to);
  if (last === -1) last = count;
  const padTop = first < count ? (tops[first] ?? 0) : total;
  // The gap before the first card left out belongs below the last one drawn.
  const padBottom = first === last ? total - padTop : last < count ? total - (tops[last] ?? 0) + CARD_GAP : 0;
  return { first, last, padTop, padBottom };
}

/** A card's height before it has been drawn: title lines, and the tag and date rows it will show. */
export function estimateCardHeight(card: KanbanCard): number {
  const titleLines = Math.max(1, Math.ceil(card.title.length / 28));
  let height = 18 + titleLines * 21;
  if (card.tagIds.length > 0) height += 26;
  if (card.dueDate !== null || card.description !== '') height += 24;
  return height;
}

interface View {
  top: number;
  height: number;
  /** Whether the column lies in or beside the part of the board's row that is in view. */
  near: boolean;
}

/** The scrolling row of columns the column sits in, if any. */
function boardRow(element: HTMLElement): HTMLElement | null {
  return element.closest<HTMLElement>('.kanban-board');
}

function besideView(element: HTMLElement, row: HTMLElement | null): boolean {
  if (!row) return true;
  const own = element.getBoundingClientRect();
  const view = row.getBoundingClientRect();
  return own.right >= view.left - SIDE_OVERSCAN && own.left <= view.right + SIDE_OVERSCAN;
}

/**
 * Which cards a column draws: those in or near the visible part of `scroller`, and none while the
 * column is far to the side of the board's visible part. Drawn cards report
 * their real height to `observer`, which replaces the estimate from then on.
 */
export function useCardWindow(cards: readonly KanbanCard[], scroller: RefObject<HTMLElement | null>) {
  const [view, setView] = useState<View | null>(null);
  const [heights, setHeights] = useState<ReadonlyMap<string, number>>(new Map());
  // Each drawn card stops being observed as it goes, so nothing is left to disconnect.
  const [observer] = useState(
    () =>
      new ResizeObserver((entries) => {
        const found: [string, number][] = [];
        for (const entry of entries) {
          const target = entry.target as HTMLElement;
          const id = target.dataset.cardId;
          if (id !== undefined && target.offsetHeight > 0) found.push([id, target.offsetHeight]);
        }
        setHeights((previous) => {
          if (found.every(([id, height]) => previous.get(id) === height)) return previous;
          const next = new Map(previous);
          for (const [id, height] of found) next.set(id, height);
          return next;
        });
      }),
  );

  useLayoutEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const row = boardRow(element);
    let near = besideView(element, row);
    const update = () => {
      const next = { top: element.scrollTop, height: element.clientHeight, near };
      setView((previous) =>
        previous?.top === next.top && previous.height === next.height && previous.near === near
          ? previous
          : next,
      );
    };
    update();
    const resized = new ResizeObserver(update);
    resized.observe(element);
    element.addEventListener('scroll', update, { passive: true });
    // Columns scrolled far out of the row's view draw no cards until they come near it.
    const crossing = new IntersectionObserver(
      (entries) => {
        near = entries.at(-1)?.isIntersecting ?? near;
        update();
      },
      { root: row, rootMargin: `0px ${SIDE_OVERSCAN}px` },
    );
    crossing.observe(element);
    return () => {
      resized.disconnect();
      crossing.disconnect();
      element.removeEventListener('scroll', update);
    };
  }, [scroller]);

  const sizes = cards.map((card) => heights.get(card.id) ?? estimateCardHeight(card));
  // Before the first measure, which comes before the first paint, nothing is drawn: drawing every
  // card only to take most of them away again would cost what the window saves.
  const range =
    view?.near === true
      ? cardRange(sizes, view.top, view.height)
      : {
          first: 0,
          last: 0,
          padTop: 0,
          padBottom: Math.max(0, sizes.reduce((sum, size) => sum + size + CARD_GAP, 0) - CARD_GAP),
        };
  return { range, observer };
}
