/** The user-timing mark, and console line, of the first frame that shows the app's frame. */
export const FIRST_FRAME_MARK = 'start-page-painted';

let state: 'waiting' | 'measuring' | 'painted' = 'waiting';
const waiting: (() => void)[] = [];

function painted(): void {
  state = 'painted';
  for (const callback of waiting.splice(0)) callback();
}

/**
 * Marks the first frame drawn after the frame mounted, then runs what waits for it. A callback of
 * the next animation frame runs before that frame is painted, so the mark waits for the one
 * after. The start benchmark reads the console line from the host's echo (NOCTAVO_CONSOLE=1), to
 * tell how soon a user sees the page and whether the notes load holds it back.
 */
export function reportFirstFrame(): void {
  if (state !== 'waiting') return;
  state = 'measuring';
  if (typeof requestAnimationFrame !== 'function') {
    painted();
    return;
  }
  requestAnimationFrame(() => {
    requestAnimationFrame(() => {
      performance.mark(FIRST_FRAME_MARK);
      // eslint-disable-next-line no-console -- one line per start, for that measurement
      console.debug(`${FIRST_FRAME_MARK} ${performance.now().toFixed(1)} ms`);
      painted();
    });
  });
}

/** Runs `work` once the first frame is painted, or now when it already has been. */
export function afterFirstFrame(work: () => void): void {
  if (state === 'painted') work();
  else waiting.push(work);
}

/**
 * Settles when the first frame is painted, or after `atMostMs` all the same: a window that starts
 * hidden may draw no frame for a long time, and what waits for this must not wait that long.
 */
export function firstFramePainted(atMostMs: number): Promise<void> {
  return new Promise((resolve) => {
    afterFirstFrame(resolve);
    setTimeout(resolve, atMostMs);
  });
}
