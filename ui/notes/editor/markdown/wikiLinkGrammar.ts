/** Two opening brackets, a title without brackets or line breaks, two closing brackets. */
const WIKI_LINK_BODY = '\\[\\[([^[\\]\\n]+)\\]\\]';

const WIKI_LINK_STICKY = new RegExp(WIKI_LINK_BODY, 'y');

/** Anchored at the end, for the typing rule: the text just typed closes the link. */
export const WIKI_LINK_AT_END = new RegExp(`${WIKI_LINK_BODY}$`);

export interface WikiLinkMatch {
  /** Characters taken from the source, brackets included. */
  length: number;
  title: string;
}

/** A wiki link starting at `pos`; null when there is none or its trimmed title is empty. */
export function matchWikiLinkAt(text: string, pos: number): WikiLinkMatch | null {
  WIKI_LINK_STICKY.lastIndex = pos;
  const match = WIKI_LINK_STICKY.exec(text);
  return match ? toMatch(match) : null;
}

function toMatch(match: RegExpExecArray): WikiLinkMatch | null {
  const title = (match[1] ?? '').trim();
  return title === '' ? null : { length: match[0].length, title };
}
