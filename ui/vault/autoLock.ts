import { nowMs } from '../data';

export const AUTO_LOCK_MS = 300_000;
export const AUTO_LOCK_CHECK_MS = 15_000;

const ACTIVITY_EVENTS = ['pointerdown', 'keydown', 'wheel'] as const;

let stopRunning: (() => void) | null = null;

/**
 * Calls `onIdle` at the first check after AUTO_LOCK_MS without a pointer press, key press or wheel
 * turn anywhere in the window. Listening in the capture phase sees activity that a page stops from
 * spreading, so working on any page keeps the vault open.
 */
export function startAutoLock(
  onIdle: () => void,
  target: EventTarget | null = typeof window === 'undefined' ? null : window,
): void {
  stopAutoLock();
  let lastActivity = nowMs();
  const noteActivity = () => {
    lastActivity = nowMs();
  };
  for (const type of ACTIVITY_EVENTS) {
    target?.addEventListener(type, noteActivity, { capture: true, passive: true });
  }
  const timer = setInterval(() => {
    if (nowMs() - lastActivity > AUTO_LOCK_MS) onIdle();
  }, AUTO_LOCK_CHECK_MS);
  stopRunning = () => {
    clearInterval(timer);
    for (const type of ACTIVITY_EVENTS) target?.removeEventListener(type, noteActivity, { capture: true });
  };
}

export function stopAutoLock(): void {
  stopRunning?.();
  stopRunning = null;
}

export function isAutoLockRunning(): boolean {
  return stopRunning !== null;
}
