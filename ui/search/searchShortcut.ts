import { useEffect } from 'react';
import { DRAWING_CANVAS_ATTRIBUTE } from '../shared';
import { useSearchStore } from './searchStore';

export { DRAWING_CANVAS_ATTRIBUTE };

type ShortcutEvent = Pick<KeyboardEvent, 'code' | 'ctrlKey' | 'metaKey' | 'target'>;

/** Matched by physical key, so the shortcut still works while a Russian layout types "л" there. */
export function isSearchShortcut(event: ShortcutEvent): boolean {
  if (event.code !== 'KeyK' || !(event.ctrlKey || event.metaKey)) return false;
  const target = event.target;
  return !(target instanceof Element && target.closest(`[${DRAWING_CANVAS_ATTRIBUTE}]`));
}

export function useSearchShortcut(): void {
  const open = useSearchStore((state) => state.open);
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (!isSearchShortcut(event)) return;
      event.preventDefault();
      open();
    };
    // Capture phase: an editor that handles the key itself must not keep it from the search.
    window.addEventListener('keydown', onKeyDown, true);
    return () => {
      window.removeEventListener('keydown', onKeyDown, true);
    };
  }, [open]);
}
