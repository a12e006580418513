export { buildMatchQuery } from './matchQuery';
export { RECENT_IN_SEARCH, SearchDialog } from './SearchDialog';
export { SEARCH_TRIGGER_ID, SearchTrigger } from './SearchTrigger';
export { HIGHLIGHT_CLOSE, HIGHLIGHT_OPEN, SEARCH_LIMIT, searchAll, type SearchHit } from './searchRepository';
export { SEARCH_DELAY_MS } from './searchRunner';
export { DRAWING_CANVAS_ATTRIBUTE, isSearchShortcut, useSearchShortcut } from './searchShortcut';
export { useSearchStore, type SearchStore } from './searchStore';
