/**
 * Marks the drawing board's canvas, which keeps Ctrl+K for itself. It lives here rather than with
 * the search that reads it because the boards, which set it, sit below the search in the imports.
 */
export const DRAWING_CANVAS_ATTRIBUTE = 'data-drawing-canvas';
