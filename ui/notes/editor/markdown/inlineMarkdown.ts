import type { Mark, Node } from '@tiptap/pm/model';
import { characterClasses } from './markdownTokenizer';

interface Emphasis {
  markdown: string;
  htmlOpen: string;
  htmlClose: string;
}

/** Marks written with delimiter runs, in the order they nest when they start together. */
const EMPHASIS: Record<string, Emphasis> = {
  bold: { markdown: '**', htmlOpen: '<strong>', htmlClose: '</strong>' },
  italic: { markdown: '*', htmlOpen: '<em>', htmlClose: '</em>' },
  strike: { markdown: '~~', htmlOpen: '<s>', htmlClose: '</s>' },
  underline: { markdown: '++', htmlOpen: '<u>', htmlClose: '</u>' },
};

const MARK_RANK = ['link', 'bold', 'italic', 'strike', 'underline'];

type TextLeaf = { kind: 'text'; text: string; marks: readonly Mark[]; code: boolean };
type Leaf =
  | TextLeaf
  | { kind: 'break'; marks: readonly Mark[]; html: boolean }
  | { kind: 'wiki'; title: string; marks: readonly Mark[] };

/** Where a line that follows a hard break would start a block of its own instead. */
const BLOCK_START = /^(?:#{1,6}(?:[ \t]|$)|[-+=]|\d{1,9}[.)](?:[ \t]|$))/;

interface Delimiter {
  pair: number;
  open: boolean;
}

/** Output pieces; a string starting a link or wiki link is flagged for the "\!" rule. */
type Piece = string | Delimiter | { bracket: string };

function isWhiteSpaceText(text: string): boolean {
  for (let i = 0; i < text.length; i++) {
    if (!characterClasses.isWhiteSpace(text.charCodeAt(i))) return false;
  }
  return true;
}

function escapeText(text: string): string {
  return text
    .replace(/[&<>]/g, (c) => (c === '&' ? '&amp;' : c === '<' ? '&lt;' : '&gt;'))
    .replace(/[\\`*_[\]~]/g, '\\$&');
}

function escapeDestination(href: string): string {
  return href.replace(/\\/g, '\\\\');
}

function codeSpan(text: string): string {
  const runs = new Set((text.match(/`+/g) ?? []).map((run) => run.length));
  let length = 1;
  while (runs.has(length)) length++;
  const fence = '`'.repeat(length);
  // A reader strips one space from each side of a padded span, so a span that is itself padded
  // needs one more to survive.
  const padded =
    text.startsWith('`') ||
    text.endsWith('`') ||
    (text.startsWith(' ') && text.endsWith(' ') && text.trim() !== '');
  const pad = padded ? ' ' : '';
  return fence + pad + text + pad + fence;
}

function hasBalancedParentheses(text: string): boolean {
  let depth = 0;
  for (const c of text) {
    if (c === '(') depth++;
    else if (c === ')' && --depth < 0) return false;
  }
  return depth === 0;
}

function linkTail(mark: Mark): string {
  const href = escapeDestination(String(mark.attrs.href ?? ''));
  const destination =
    /[\s<>]/.test(href) || !hasBalancedParentheses(href)
      ? `<${href.replace(/</g, '%3C').replace(/>/g, '%3E')}>`
      : href;
  const title = mark.attrs.title ? ` "${String(mark.attrs.title).replace(/["\\]/g, '\\$&')}"` : '';
  return `](${destination}${title})`;
}

/** Text leaves with an emphasis mark are cut where whitespace starts and ends, so it can move out. */
function collectLeaves(node: Node): Leaf[] {
  const leaves: Leaf[] = [];
  node.forEach((child) => {
    if (child.isText) {
      // A line break inside text reads back as a space, so it is written as one.
      const text = (child.text ?? '').replace(/\r\n?|\n/g, ' ');
      const code = child.marks.some((mark) => mark.type.spec.code === true);
      const emphasised = !code && child.marks.some((mark) => mark.type.name in EMPHASIS);
      const parts = emphasised ? splitOuterWhiteSpace(text) : [text];
      for (const part of parts) leaves.push({ kind: 'text', text: part, marks: child.marks, code });
    } else if (child.type.name === 'hardBreak') {
      leaves.push({ kind: 'break', marks: [], html: false });
    } else if (child.type.name === 'wikiLink') {
      leaves.push({ kind: 'wiki', title: String(child.attrs.title), marks: child.marks });
    }
  });
  return leaves;
}

function splitOuterWhiteSpace(text: string): string[] {
  let start = 0;
  let end = text.length;
  while (start < end && characterClasses.isWhiteSpace(text.charCodeAt(start))) start++;
  while (end > start && characterClasses.isWhiteSpace(text.charCodeAt(end - 1))) end--;
  return [text.slice(0, start), text.slice(start, end), text.slice(end)].filter((part) => part !== '');
}

function isBlankLeaf(leaf: Leaf): boolean {
  return leaf.kind === 'text' && !leaf.code && isWhiteSpaceText(leaf.text);
}

/** Drops emphasis from whitespace at either end of each of its runs. */
function moveWhiteSpaceOut(leaves: Leaf[]): void {
  for (const name of Object.keys(EMPHASIS)) {
    const has = (leaf: Leaf | undefined) => leaf?.marks.some((mark) => mark.type.name === name) === true;
    const strip = (index: number) => {
      const leaf = leaves[index];
      if (leaf) leaves[index] = { ...leaf, marks: leaf.marks.filter((mark) => mark.type.name !== name) };
    };
    for (let start = 0; start < leaves.length; start++) {
      if (!has(leaves[start])) continue;
      let end = start;
      while (has(leaves[end + 1])) end++;
      let from = start;
      let to = end;
      while (from <= to && isBlankLeaf(leaves[from] as Leaf)) strip(from++);
      while (to >= from && isBlankLeaf(leaves[to] as Leaf)) strip(to--);
      start = end;
    }
  }
}

function writtenMarks(leaf: Leaf): readonly Mark[] {
  return leaf.marks.filter((mark) => mark.type.spec.code !== true);
}

function runLength(leaves: Leaf[], from: number, mark: Mark): number {
  let to = from;
  while (to < leaves.length && mark.isInSet((leaves[to] as Leaf).marks)) to++;
  return to - from;
}

/** Text a reader may drop at the edge of a line: no code, and not inside a link's brackets. */
function isLoose(leaf: Leaf | undefined): leaf is TextLeaf {
  return leaf?.kind === 'text' && !leaf.code && !leaf.marks.some((mark) => mark.type.name === 'link');
}

function stripForward(leaves: Leaf[], index: number, pattern: RegExp): void {
  for (let leaf = leaves[index]; isLoose(leaf); leaf = leaves[index]) {
    const text = leaf.text.replace(pattern, '');
    if (text !== '') {
      leaves[index] = { ...leaf, text };
      return;
    }
    leaves.splice(index, 1);
  }
}

/** Returns how many leaves before `index` were dropped. */
function stripBackward(leaves: Leaf[], index: number, pattern: RegExp): number {
  let dropped = 0;
  for (let i = index, leaf = leaves[i]; isLoose(leaf); leaf = leaves[--i]) {
    const text = leaf.text.replace(pattern, '');
    if (text !== '') {
      leaves[i] = { ...leaf, text };
      break;
    }
    leaves.splice(i, 1);
    dropped++;
  }
  return dropped;
}

/**
 * Whether the line before the break at `index` holds something a reader keeps. A first line of
 * nothing but "<br>" does not: it would open a block of HTML that swallows the lines after it.
 */
function lineHasContent(leaves: Leaf[], index: number): boolean {
  let breaks = false;
  for (let i = index - 1; i >= 0; i--) {
    const leaf = leaves[i] as Leaf;
    if (leaf.kind === 'break') {
      if (!leaf.html) return breaks;
      breaks = true;
    } else if (!isLoose(leaf) || /[^ ]/.test(leaf.text)) {
      return true;
    }
  }
  return false;
}

/**
 * Drops the whitespace a reader trims at the edges of lines, so what is written reads back as
 * written, and chooses for each hard break between two spaces and a line break, and "<br>" where
 * that form would be lost: at either end of the block, on a line of its own, before a line that
 * would start a block, or anywhere in a heading.
 */
function fitLines(leaves: Leaf[], lineBreaks: boolean): void {
  // Only what a reader trims at a line's edges: a no-break space there is text the owner typed.
  stripForward(leaves, 0, /^[ \t\r\n]+/);
  stripBackward(leaves, leaves.length - 1, /[ \t\r\n]+$/);
  for (let i = 0; i < leaves.length; i++) {
    const leaf = leaves[i] as Leaf;
    if (leaf.kind !== 'break') continue;
    if (!lineBreaks || i === leaves.length - 1 || !lineHasContent(leaves, i)) {
      leaves[i] = { ...leaf, html: true };
      continue;
    }
    i -= stripBackward(leaves, i - 1, / +$/);
    stripForward(leaves, i + 1, /^[ \t]+/);
    const after = leaves[i + 1];
    const html = after === undefined || (isLoose(after) && BLOCK_START.test(after.text));
    leaves[i] = { ...leaf, html };
  }
}

function leafText(leaf: Leaf): Piece {
  if (leaf.kind === 'break') return leaf.html ? '<br>' : '  \n';
  if (leaf.kind === 'wiki') return { bracket: `[[${leaf.title}]]` };
  return leaf.code ? codeSpan(leaf.text) : escapeText(leaf.text);
}

/** Lays out the leaves with marks opened and closed as a properly nested stack. */
function layOut(leaves: Leaf[], pairs: string[]): Piece[] {
  const pieces: Piece[] = [];
  const stack: { mark: Mark; pair: number }[] = [];
  const close = (keep: number) => {
    while (stack.length > keep) {
      const { mark, pair } = stack.pop() as { mark: Mark; pair: number };
      pieces.push(mark.type.name === 'link' ? linkTail(mark) : { pair, open: false });
    }
  };
  leaves.forEach((leaf, index) => {
    const marks = writtenMarks(leaf);
    let keep = 0;
    while (keep < stack.length && (stack[keep] as { mark: Mark }).mark.isInSet(marks)) keep++;
    close(keep);
    const opening = marks
      .filter((mark) => !stack.some((entry) => entry.mark.eq(mark)))
      .map((mark) => ({ mark, length: runLength(leaves, index, mark) }))
      .sort(
        (a, b) =>
          b.length - a.length || MARK_RANK.indexOf(a.mark.type.name) - MARK_RANK.indexOf(b.mark.type.name),
      );
    for (const { mark } of opening) {
      if (mark.type.name === 'link') {
        pieces.push({ bracket: '[' });
        stack.push({ mark, pair: -1 });
      } else {
        pairs.push(mark.type.name);
        stack.push({ mark, pair: pairs.length - 1 });
        pieces.push({ pair: pairs.length - 1, open: true });
      }
    }
    pieces.push(leafText(leaf));
  });
  close(0);
  return pieces;
}

interface Rendering {
  text: string;
  /** Where each delimiter written as Markdown starts. */
  delimiters: Map<number, Delimiter & { length: number }>;
}

function render(pieces: Piece[], pairs: string[], asHtml: boolean[]): Rendering {
  let text = '';
  const delimiters = new Map<number, Delimiter & { length: number }>();
  for (const piece of pieces) {
    if (typeof piece === 'string') {
      text += piece;
    } else if ('bracket' in piece) {
      // A "!" right before "[" would turn the link into an image.
      if (text.endsWith('!') && (/\\*!$/.exec(text)?.[0].length ?? 1) % 2 === 1)
        text = `${text.slice(0, -1)}\\!`;
      text += piece.bracket;
    } else {
      const emphasis = EMPHASIS[pairs[piece.pair] as string] as Emphasis;
      if (asHtml[piece.pair]) {
        text += piece.open ? emphasis.htmlOpen : emphasis.htmlClose;
      } else {
        delimiters.set(text.length, { ...piece, length: emphasis.markdown.length });
        text += emphasis.markdown;
      }
    }
  }
  return { text, delimiters };
}

function codePointBefore(text: string, index: number): number {
  if (index <= 0) return 0x20;
  const low = text.charCodeAt(index - 1);
  if (low >= 0xdc00 && low <= 0xdfff && index >= 2) return text.codePointAt(index - 2) ?? low;
  return low;
}

function codePointAt(text: string, index: number): number {
  return index >= text.length ? 0x20 : (text.codePointAt(index) ?? 0x20);
}

/**
 * The pairs a reader would not take back as delimiters where they stand: runs that merge with
 * text or with another mark's run the other way, or that the flanking rules do not let open or
 * close. A run that could both open and close is trusted only alone, and only where no other pair
 * of its character is open inside or around it to pair with instead.
 */
function unreadablePairs({ text, delimiters }: Rendering): Set<number> {
  const bad = new Set<number>();
  const ambiguous = new Set<number>();
  const spans = new Map<number, { from: number; to: number }>();
  for (const [start, delimiter] of delimiters) {
    const end = start + delimiter.length;
    const char = text[start];
    let runStart = start;
    let runEnd = end;
    while (runStart > 0 && text[runStart - 1] === char) runStart--;
    while (runEnd < text.length && text[runEnd] === char) runEnd++;
    for (let at = runStart; at < runEnd;) {
      const other = delimiters.get(at);
      if (other?.open !== delimiter.open) {
        bad.add(delimiter.pair);
        break;
      }
      at += other.length;
    }
    const before = codePointBefore(text, runStart);
    const after = codePointAt(text, runEnd);
    const lastSpace = characterClasses.isWhiteSpace(before);
    const nextSpace = characterClasses.isWhiteSpace(after);
    const lastPunct = characterClasses.isPunctuation(before);
    const nextPunct = characterClasses.isPunctuation(after);
    const left = !nextSpace && (!nextPunct || lastSpace || lastPunct);
    const right = !lastSpace && (!lastPunct || nextSpace || nextPunct);
    if (delimiter.open ? !left : !right) bad.add(delimiter.pair);
    if (left && right) {
      if (runStart !== start || runEnd !== end) bad.add(delimiter.pair);
      ambiguous.add(delimiter.pair);
    }
    const span = spans.get(delimiter.pair) ?? { from: start, to: start };
    if (delimiter.open) span.from = start;
    else span.to = start;
    spans.set(delimiter.pair, span);
  }
  for (const pair of ambiguous) {
    const span = spans.get(pair);
    if (bad.has(pair) || !span) continue;
    const char = text[span.from];
    for (const [other, { from, to }] of spans) {
      if (other !== pair && text[from] === char && from < span.to && to > span.from) bad.add(pair);
    }
  }
  return bad;
}

/** Writes a block's inline content; in a heading every hard break is written as "<br>". */
export function writeInline(node: Node): string {
  const leaves = collectLeaves(node);
  moveWhiteSpaceOut(leaves);
  fitLines(leaves, node.type.name !== 'heading');
  const pairs: string[] = [];
  const pieces = layOut(leaves, pairs);
  const asHtml = pairs.map(() => false);
  for (;;) {
    const rendering = render(pieces, pairs, asHtml);
    const bad = unreadablePairs(rendering);
    if (bad.size === 0) return rendering.text;
    for (const pair of bad) asHtml[pair] = true;
  }
}
