import { Search } from 'lucide-react';
import { useSearchStore } from './searchStore';

/** The search overlay places itself over the element with this id. */
export const SEARCH_TRIGGER_ID = 'global-search-trigger';

export function SearchTrigger() {
  const isOpen = useSearchStore((state) => state.isOpen);
  const open = useSearchStore((state) => state.open);
  return (
    <button
      id={SEARCH_TRIGGER_ID}
      type="button"
      className="search-trigger"
      aria-haspopup="dialog"
      aria-expanded={isOpen}
      onClick={open}
    >
      <span className="search-trigger-placeholder">Поиск по заметкам и событиям</span>
      <kbd className="search-trigger-hint">Ctrl K</kbd>
      <span className="search-trigger-cap" aria-hidden>
        <Search size={20} />
      </span>
    </button>
  );
}
