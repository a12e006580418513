/**
 * The browser sends a click after the button that ended a drag is released; it must not also open
 * the card that was just dragged. Armed at the drag's start and fired on that release (a cancelled
 * drag is released later), it catches only that one click.
 */
export function swallowClickAfterRelease(): void {
  const swallow = (event: MouseEvent) => {
    event.stopPropagation();
    event.preventDefault();
  };
  window.addEventListener(
    'pointerup',
    () => {
      window.addEventListener('click', swallow, { capture: true, once: true });
      setTimeout(() => {
        window.removeEventListener('click', swallow, { capture: true });
      }, 0);
    },
    { capture: true, once: true },
  );
}
