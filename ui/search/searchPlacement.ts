import type { CSSProperties } from 'react';

export const PANEL_MIN_WIDTH = 480;
export const WINDOW_MARGIN = 16;
/** Height of the input row, which is centred on the header field it replaces. */
export const INPUT_ROW_HEIGHT = 56;

interface FieldBox {
  left: number;
  top: number;
  width: number;
  height: number;
}

/**
 * Where the panel lies: over the header field, as wide as it but at least PANEL_MIN_WIDTH, kept
 * WINDOW_MARGIN from both window edges; near the top centre when the field is not on screen.
 */
export function panelPlacement(
  field: FieldBox | null,
  windowWidth: number,
  windowHeight: number,
): CSSProperties {
  const maxHeight = Math.round(windowHeight * 0.7);
  const fieldShown =
    field !== null &&
    field.width > 0 &&
    field.height > 0 &&
    field.left < windowWidth &&
    field.left + field.width > 0 &&
    field.top < windowHeight &&
    field.top + field.height > 0;
  if (!fieldShown) {
    return {
      top: 12,
      left: WINDOW_MARGIN,
      right: WINDOW_MARGIN,
      maxWidth: '42rem',
      marginInline: 'auto',
      maxHeight,
    };
  }
  const width = Math.min(Math.max(field.width, PANEL_MIN_WIDTH), windowWidth - 2 * WINDOW_MARGIN);
  const left = Math.max(WINDOW_MARGIN, Math.min(field.left, windowWidth - WINDOW_MARGIN - width));
  const top = Math.max(0, Math.round(field.top + field.height / 2 - INPUT_ROW_HEIGHT / 2));
  return { top, left, width, maxHeight: Math.min(maxHeight, windowHeight - top) };
}
