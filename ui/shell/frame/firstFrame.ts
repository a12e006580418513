/** The user-timing mark, and console line, of the first frame that shows the app's frame. */
export const FIRST_FRAME_MARK = 'start-page-painted';

let reported = false;

/**
 * Marks the first frame drawn after the frame mounted. A callback of the next animation frame runs
 * before that frame is painted, so the mark waits for the one after. The start benchmark reads the
 * console line from the host's echo (NOCTAVO_CONSOLE=1), to tell how soon a user sees the page and
 * whether the notes load holds it back. `afterward` runs once that frame is painted: work the
 * start page does not show waits for it.
 */
export function reportFirstFrame(afterward?: () => void): void {
  if (reported || typeof requestAnimationFrame !== 'function') return;
  reported = true;
  requestAnimationFrame(() => {
    requestAnimationFrame(() => {
      performance.mark(FIRST_FRAME_MARK);
      // eslint-disable-next-line no-console -- one line per start, for that measurement
      console.debug(`${FIRST_FRAME_MARK} ${performance.now().toFixed(1)} ms`);
      afterward?.();
    });
  });
}
