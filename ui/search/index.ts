export { SEARCH_TRIGGER_ID, SearchTrigger } from './SearchTrigger';
export { DRAWING_CANVAS_ATTRIBUTE, isSearchShortcut, useSearchShortcut } from './searchShortcut';
export { useSearchStore, type SearchStore } from './searchStore';
