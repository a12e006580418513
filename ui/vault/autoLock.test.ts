import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AUTO_LOCK_CHECK_MS, AUTO_LOCK_MS, isAutoLockRunning, startAutoLock, stopAutoLock } from './autoLock';

let target: EventTarget;
let onIdle: ReturnType<typeof vi.fn<() => void>>;

beforeEach(() => {
  vi.useFakeTimers();
  target = new EventTarget();
  onIdle = vi.fn<() => void>();
});

afterEach(() => {
  stopAutoLock();
  vi.useRealTimers();
});

describe('auto-lock', () => {
  it('fires at the first check more than five minutes after the last activity', () => {
    startAutoLock(onIdle, target);
    vi.advanceTimersByTime(AUTO_LOCK_MS);
    // Exactly five minutes is not yet more than five minutes.
    expect(onIdle).not.toHaveBeenCalled();
    vi.advanceTimersByTime(AUTO_LOCK_CHECK_MS);
    expect(onIdle).toHaveBeenCalledTimes(1);
  });

  it.each(['pointerdown', 'keydown', 'wheel'])('counts %s as activity', (type) => {
    startAutoLock(onIdle, target);
    vi.advanceTimersByTime(4 * 60_000);
    target.dispatchEvent(new Event(type));
    vi.advanceTimersByTime(4 * 60_000);
    expect(onIdle).not.toHaveBeenCalled();
    vi.advanceTimersByTime(60_000 + AUTO_LOCK_CHECK_MS);
    expect(onIdle).toHaveBeenCalled();
  });

  it('stops its timer and listeners, and a restart replaces the running one', () => {
    const first = vi.fn<() => void>();
    startAutoLock(first, target);
    startAutoLock(onIdle, target);
    stopAutoLock();
    expect(isAutoLockRunning()).toBe(false);
    vi.advanceTimersByTime(AUTO_LOCK_MS * 2);
    expect(first).not.toHaveBeenCalled();
    expect(onIdle).not.toHaveBeenCalled();
    expect(vi.getTimerCount()).toBe(0);
  });
});
