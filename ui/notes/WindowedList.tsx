import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { scrollParentOf } from '../shared';

// Rows drawn beyond each edge of the visible part, so a fast scroll does not show blank space.
const OVERSCAN = 8;

export interface WindowedListProps<T> {
  items: readonly T[];
  /** Every row must be exactly this tall: positions are computed, not measured. */
  rowHeight: number;
  itemKey: (item: T) => string;
  renderItem: (item: T) => ReactNode;
  label?: string;
}

interface RowRange {
  start: number;
  end: number;
}

/**
 * A list that mounts only the rows in or near view of its scrolling ancestor, so ten thousand
 * notes cost about as much to draw as fifty. Without layout (no visible height) it mounts all.
 */
export function WindowedList<T>({ items, rowHeight, itemKey, renderItem, label }: WindowedListProps<T>) {
  const listRef = useRef<HTMLDivElement>(null);
  // Nothing before the first measure, which happens before the first paint: mounting every row
  // only to unmount most of them again would cost what windowing saves.
  const [range, setRange] = useState<RowRange | null>({ start: 0, end: 0 });
  const count = items.length;

  useLayoutEffect(() => {
    const list = listRef.current;
    if (!list) return;
    const scroller = scrollParentOf(list);
    const update = () => {
      const view = scroller
        ? scroller.getBoundingClientRect()
        : { top: 0, bottom: window.innerHeight, height: window.innerHeight };
      if (view.height === 0) {
        setRange(null);
        return;
      }
      const listTop = list.getBoundingClientRect().top;
      const start = Math.max(0, Math.floor((view.top - listTop) / rowHeight) - OVERSCAN);
      // A list lying wholly below the view has a negative end; it must mount nothing, not
      // everything that a negative slice bound would keep.
      const end = Math.max(start, Math.min(count, Math.ceil((view.bottom - listTop) / rowHeight) + OVERSCAN));
      setRange((previous) => (previous?.start === start && previous.end === end ? previous : { start, end }));
    };
    update();
    const target = scroller ?? window;
    target.addEventListener('scroll', update, { passive: true });
    window.addEventListener('resize', update);
    return () => {
      target.removeEventListener('scroll', update);
      window.removeEventListener('resize', update);
    };
  }, [count, rowHeight]);

  const start = range ? Math.min(range.start, count) : 0;
  const end = range ? Math.min(range.end, count) : count;
  return (
    <div
      ref={listRef}
      role="list"
      aria-label={label}
      className="windowed-list"
      style={{ height: count * rowHeight, position: 'relative' }}
    >
      <div style={{ transform: `translateY(${start * rowHeight}px)` }}>
        {items.slice(start, end).map((item) => (
          <div key={itemKey(item)} role="listitem" style={{ height: rowHeight }}>
            {renderItem(item)}
          </div>
        ))}
      </div>
    </div>
  );
}
