export type MenuAlign = 'start' | 'end';

/** Distance a menu keeps from the window's edges. */
export const MENU_EDGE_MARGIN = 8;
/** Gap between the trigger and the menu. */
export const MENU_TRIGGER_GAP = 4;

export interface TriggerRect {
  left: number;
  right: number;
  top: number;
  bottom: number;
}

export interface Size {
  width: number;
  height: number;
}

/**
 * Window position of a menu: under the trigger, flipped above it when the menu would come closer than
 * the margin to the window's bottom, and always at least the margin inside the left and right edges.
 */
export function placeMenu(
  trigger: TriggerRect,
  menu: Size,
  align: MenuAlign,
  viewport: Size,
): { left: number; top: number } {
  const wantedLeft = align === 'end' ? trigger.right - menu.width : trigger.left;
  const left = Math.max(
    MENU_EDGE_MARGIN,
    Math.min(wantedLeft, viewport.width - menu.width - MENU_EDGE_MARGIN),
  );
  const below = trigger.bottom + MENU_TRIGGER_GAP;
  if (below + menu.height <= viewport.height - MENU_EDGE_MARGIN) return { left, top: below };
  return { left, top: Math.max(MENU_EDGE_MARGIN, trigger.top - MENU_TRIGGER_GAP - menu.height) };
}
