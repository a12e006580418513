import type { MouseEvent } from 'react';

/**
 * For the buttons and items drawn on a day: a press on them is meant for them, and must not also
 * start selecting days for a new event.
 */
export function keepPressHere(event: MouseEvent) {
  event.stopPropagation();
}
