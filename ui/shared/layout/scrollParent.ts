/**
 * The nearest ancestor that scrolls vertically, or null when only the page does. Content inside
 * such an ancestor is clipped by it, so an observer watching for "near the view" must take it as
 * its root: against the page, the margin of an observer ends at the ancestor's edge.
 */
export function scrollParentOf(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    if (/(auto|scroll)/.test(getComputedStyle(parent).overflowY)) return parent;
  }
  return null;
}
