export { AppFrame } from './AppFrame';
export { DRAWING_CANVAS_ATTRIBUTE } from './searchShortcut';
export { SEARCH_TRIGGER_ID } from './SearchTrigger';
