import MarkdownIt, {
  type MarkdownIt as Parser,
  type StateCore,
  type StateInline,
  type Token,
} from 'markdown-it';
import { matchWikiLinkAt } from './wikiLinkGrammar';

const OPEN_BRACKET = 0x5b;
const PLUS = 0x2b;
const TASK_MARKER = /^\[([ xX])\](?:\s+|$)/;

/** Set on a bullet item's token when its paragraph began with a task box. */
export interface TaskItemMeta {
  checked: boolean;
}

function wikiLink(state: StateInline, silent: boolean): boolean {
  if (state.src.charCodeAt(state.pos) !== OPEN_BRACKET) return false;
  if (state.src.charCodeAt(state.pos + 1) !== OPEN_BRACKET) return false;
  const match = matchWikiLinkAt(state.src, state.pos);
  if (!match || state.pos + match.length > state.posMax) return false;
  if (!silent) state.push('wiki_link', '', 0).meta = { title: match.title };
  state.pos += match.length;
  return true;
}

// "++" delimiters go through the same pairing as "~~", so flanking decides what opens and closes.
function underlineDelimiters(state: StateInline, silent: boolean): boolean {
  if (silent || state.src.charCodeAt(state.pos) !== PLUS) return false;
  const scanned = state.scanDelims(state.pos, true);
  let length = scanned.length;
  if (length < 2) return false;
  if (length % 2) {
    state.push('text', '', 0).content = '+';
    length--;
  }
  for (let i = 0; i < length; i += 2) {
    state.push('text', '', 0).content = '++';
    state.delimiters.push({
      marker: PLUS,
      length: 0,
      token: state.tokens.length - 1,
      end: -1,
      open: scanned.can_open,
      close: scanned.can_close,
    });
  }
  state.pos += scanned.length;
  return true;
}

function pairUnderlines(state: StateInline, delimiters: StateInline['delimiters']): void {
  for (const start of delimiters) {
    if (start.marker !== PLUS || start.end === -1) continue;
    const end = delimiters[start.end];
    const opening = state.tokens[start.token];
    const closing = end ? state.tokens[end.token] : undefined;
    if (!opening || !closing) continue;
    Object.assign(opening, { type: 'underline_open', tag: 'u', nesting: 1, markup: '++', content: '' });
    Object.assign(closing, { type: 'underline_close', tag: 'u', nesting: -1, markup: '++', content: '' });
  }
}

function underlinePairs(state: StateInline): boolean {
  pairUnderlines(state, state.delimiters);
  for (const meta of state.tokens_meta) {
    if (meta?.delimiters) pairUnderlines(state, meta.delimiters);
  }
  return false;
}

// Runs between block and inline parsing, so the box is cut from the source before it could read
// as a link label.
function taskItems(state: StateCore): boolean {
  const { tokens } = state;
  const bulletLevels: boolean[] = [];
  tokens.forEach((token, index) => {
    if (token.type === 'bullet_list_open' || token.type === 'ordered_list_open') {
      bulletLevels.push(token.type === 'bullet_list_open');
      return;
    }
    if (token.type === 'bullet_list_close' || token.type === 'ordered_list_close') {
      bulletLevels.pop();
      return;
    }
    if (token.type !== 'list_item_open' || !bulletLevels.at(-1)) return;
    const paragraph = tokens[index + 1];
    const inline = tokens[index + 2];
    if (paragraph?.type !== 'paragraph_open' || inline?.type !== 'inline') return;
    const marker = TASK_MARKER.exec(inline.content);
    if (!marker) return;
    token.meta = { checked: marker[1] !== ' ' } satisfies TaskItemMeta;
    inline.content = inline.content.slice(marker[0].length);
  });
  return false;
}

function createTokenizer(): Parser {
  const md = new MarkdownIt('commonmark', { html: true, linkify: true, breaks: false });
  md.enable(['strikethrough', 'linkify']);
  // Images and tables are not part of the note format; they stay readable as text.
  md.disable(['image']);
  // Addresses are kept as written: percent-encoding them would rewrite every Cyrillic link on save.
  md.normalizeLink = (url) => url;
  md.normalizeLinkText = (text) => text;
  // Bare addresses need a scheme, as in GitHub's autolinks: a file name such as "readme.md" stays text.
  md.linkify.set({ fuzzyLink: false });
  md.inline.ruler.before('link', 'wiki_link', wikiLink);
  md.inline.ruler.before('emphasis', 'underline', underlineDelimiters);
  md.inline.ruler2.before('emphasis', 'underline', underlinePairs);
  md.core.ruler.after('block', 'task_items', taskItems);
  return md;
}

const tokenizer = createTokenizer();

export function tokenizeMarkdown(markdown: string): Token[] {
  return tokenizer.parse(markdown, {});
}

/** The tokenizer's own rule for link addresses: no script, VBScript, file or data addresses. */
export function isAllowedAddress(url: string): boolean {
  return tokenizer.validateLink(url);
}

/** Decodes backslash escapes and character references, as the tokenizer does inside text. */
export function unescapeMarkdown(text: string): string {
  return tokenizer.utils.unescapeAll(text);
}

export { type Token };

/** Character classes exactly as the tokenizer judges delimiter runs. */
export const characterClasses = {
  isWhiteSpace: (code: number): boolean => tokenizer.utils.isWhiteSpace(code),
  isPunctuation: (code: number): boolean =>
    tokenizer.utils.isMdAsciiPunct(code) || tokenizer.utils.isPunctChar(String.fromCodePoint(code)),
};
