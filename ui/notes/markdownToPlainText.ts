import { WIKI_LINK_PATTERN } from './wikiLinks';

const FENCED_CODE = /```[\s\S]*?```/g;
const LINK_OR_IMAGE = /!?\[([^\]]*)\]\([^)]*\)/g;
// The task-item marker comes before the lone bullet so that "- [x]" goes as a whole. `\s{0,3}` may
// take the line break of an empty line above, which is harmless: all white space collapses below.
const BLOCK_MARKER = /^\s{0,3}(?:#{1,6}|>|[-*+]\s+\[[ xX]\]|[-*+]|\d+\.)\s+/gm;
const EMPHASIS = /[*_~`]+/g;
const ESCAPE = /\\([[\]\\*_`])/g;
const WHITE_SPACE = /\s+/g;

/**
 * One line of plain text for list rows, search hits and trash rows. Entities the editor writes
 * ("&amp;", "&lt;", "&gt;") stay as they are: the rows render text, not HTML.
 */
export function markdownToPlainText(markdown: string): string {
  return markdown
    .replace(FENCED_CODE, ' ')
    .replace(WIKI_LINK_PATTERN, '$1')
    .replace(LINK_OR_IMAGE, '$1')
    .replace(BLOCK_MARKER, '')
    .replace(EMPHASIS, '')
    .replace(ESCAPE, '$1')
    .replace(WHITE_SPACE, ' ')
    .trim();
}
