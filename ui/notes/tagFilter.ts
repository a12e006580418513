import type { Tag } from './records';

/** An item passes when it carries every selected tag; with nothing selected, everything passes. */
export function passesTagFilter(tagIds: readonly string[], selectedIds: readonly string[]): boolean {
  return selectedIds.every((id) => tagIds.includes(id));
}

/**
 * The tags a list's filter bar offers: those on at least one of its items, plus the selected ones
 * so that a selection whose items are gone can still be undone, all in the order of `tags`.
 */
export function offeredFilterTags(
  tags: readonly Tag[],
  items: readonly { tagIds: readonly string[] }[],
  selectedIds: readonly string[],
): Tag[] {
  const present = new Set(selectedIds);
  for (const item of items) for (const id of item.tagIds) present.add(id);
  return tags.filter((tag) => present.has(tag.id));
}
