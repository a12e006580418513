import { normalizeKey } from '../data';
import type { Tag } from './records';

export type TagSuggestion = { kind: 'tag'; tag: Tag } | { kind: 'create'; name: string };

/** What the picker searches for: a typed "#" is how people write tags elsewhere, so one is dropped. */
export function tagQuery(input: string): string {
  const trimmed = input.trim();
  return trimmed.startsWith('#') ? trimmed.slice(1) : trimmed;
}

/**
 * The picker's entries for `input`: the unchosen tags whose name contains it, in the order given,
 * then an entry to create it unless some tag, chosen or not, already has that name.
 */
export function suggestTags(
  tags: readonly Tag[],
  chosenIds: readonly string[],
  input: string,
): TagSuggestion[] {
  const query = tagQuery(input);
  const key = normalizeKey(query);
  const chosen = new Set(chosenIds);
  const suggestions: TagSuggestion[] = tags
    .filter((tag) => !chosen.has(tag.id) && normalizeKey(tag.name).includes(key))
    .map((tag) => ({ kind: 'tag', tag }));
  if (query !== '' && !tags.some((tag) => normalizeKey(tag.name) === key)) {
    suggestions.push({ kind: 'create', name: query });
  }
  return suggestions;
}
