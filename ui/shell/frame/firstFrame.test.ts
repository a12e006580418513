import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

// Module state: each case starts from a page that has drawn nothing yet.
async function freshModule() {
  vi.resetModules();
  return import('./firstFrame');
}

describe('the first frame', () => {
  const frames: FrameRequestCallback[] = [];
  const drawFrame = () => {
    for (const callback of frames.splice(0)) callback(performance.now());
  };

  beforeEach(() => {
    vi.useFakeTimers();
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback));
    vi.spyOn(console, 'debug').mockImplementation(() => {});
  });

  afterEach(() => {
    frames.length = 0;
    vi.useRealTimers();
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('runs what waits for it once the frame after the mount is drawn, and later work at once', async () => {
    const { afterFirstFrame, reportFirstFrame } = await freshModule();
    const work = vi.fn();
    afterFirstFrame(work);
    reportFirstFrame();
    drawFrame();
    expect(work).not.toHaveBeenCalled();
    drawFrame();
    expect(work).toHaveBeenCalledOnce();
    const later = vi.fn();
    afterFirstFrame(later);
    expect(later).toHaveBeenCalledOnce();
  });

  it('lets waiting end after the time given when the window draws no frame', async () => {
    const { firstFramePainted, reportFirstFrame } = await freshModule();
    reportFirstFrame();
    let settled = false;
    void firstFramePainted(1_000).then(() => {
      settled = true;
    });
    await vi.advanceTimersByTimeAsync(999);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(settled).toBe(true);
  });
});
