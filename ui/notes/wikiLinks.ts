/** Two brackets, a title with no bracket or line break, two brackets; escaped brackets never match. */
export const WIKI_LINK_PATTERN = /\[\[([^[\]\n]+)\]\]/g;

/** The distinct link titles of a Markdown text, trimmed, in order of first appearance. */
export function extractWikiLinks(markdown: string): string[] {
  const titles = new Set<string>();
  for (const match of markdown.matchAll(WIKI_LINK_PATTERN)) {
    const title = (match[1] ?? '').trim();
    if (title !== '') titles.add(title);
  }
  return [...titles];
}
