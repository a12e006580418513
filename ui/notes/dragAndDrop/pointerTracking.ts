/**
 * The pointer's last known position, kept by passive window listeners for the whole session: the
 * drop position is computed from where the pointer really is, not from the drag library's idea of
 * the dragged item's place.
 */
const position = { x: 0, y: 0 };
const followers = new Set<() => void>();

function remember(event: PointerEvent) {
  position.x = event.clientX;
  position.y = event.clientY;
  for (const follower of followers) follower();
}

export function pointerPosition(): Readonly<{ x: number; y: number }> {
  return position;
}

/** Starts tracking; the returned function stops it. */
export function trackPointer(): () => void {
  const options = { passive: true, capture: true } as const;
  window.addEventListener('pointermove', remember, options);
  window.addEventListener('pointerdown', remember, options);
  return () => {
    window.removeEventListener('pointermove', remember, options);
    window.removeEventListener('pointerdown', remember, options);
  };
}

/** Calls back after every tracked move until the returned function is called. */
export function followPointer(follower: () => void): () => void {
  followers.add(follower);
  return () => {
    followers.delete(follower);
  };
}
