import type { Node } from '@tiptap/pm/model';
import { writeInline } from './inlineMarkdown';

const BLANK_PARAGRAPH = '&nbsp;';
const BLANK_DOCUMENT = /^(?:\s|&nbsp;|\u00a0)*$/;
/** The first line of a list whose first item is empty: such an item cannot interrupt a paragraph. */
const EMPTY_ITEM_LINE = /^(?:[-*+]|\d+[.)])[ \t]*(?:\n|$)/;

type Container = 'document' | 'quote' | 'item' | 'taskItem';

/** Markers of lists written one after another, so that a reader keeps them apart. */
interface Markers {
  bullet: '-' | '*';
  delimiter: '.' | ')';
}

const FIRST_MARKERS: Markers = { bullet: '-', delimiter: '.' };

interface Written {
  node: Node;
  text: string;
}

function indentLines(text: string, width: number): string {
  const indent = ' '.repeat(width);
  return text
    .split('\n')
    .map((line) => (line === '' ? line : indent + line))
    .join('\n');
}

function isOrdered(node: Node): boolean {
  return node.type.name === 'orderedList';
}

function isList(node: Node): boolean {
  return ['bulletList', 'orderedList', 'taskList'].includes(node.type.name);
}

/** Whether a block can start on the line right after paragraph text without joining it. */
function interruptsParagraph({ node, text }: Written): boolean {
  if (node.type.name === 'horizontalRule') {
    // "---" under a paragraph line would underline it into a heading.
    return false;
  }
  if (!isList(node)) return true;
  if (node.type.name === 'orderedList' && node.attrs.start !== 1) return false;
  return !EMPTY_ITEM_LINE.test(text);
}

/** A fence longer than any run of its character that could close it: up to three spaces in. */
function fence(text: string, char: '`' | '~'): string {
  const runs = text.match(char === '`' ? /^ {0,3}`{3,}/gm : /^ {0,3}~{3,}/gm) ?? [];
  const longest = Math.max(2, ...runs.map((run) => run.trimStart().length));
  return char.repeat(longest + 1);
}

function writeCodeBlock(node: Node): string {
  const text = node.textContent;
  const language = String(node.attrs.language ?? '').trim();
  // A backtick fence cannot carry a backtick in its info string; a tilde fence can.
  const marks = fence(text, language.includes('`') ? '~' : '`');
  return `${marks}${language}\n${text}\n${marks}`;
}

/** Whether the block's last line is paragraph text that a following line could continue. */
function endsWithParagraph(node: Node | null): boolean {
  if (!node) return false;
  if (node.type.name === 'paragraph') return true;
  return node.type.name !== 'codeBlock' && !node.isTextblock && endsWithParagraph(node.lastChild);
}

function isTextBlock(node: Node | null | undefined): boolean {
  return node?.type.name === 'paragraph' || node?.type.name === 'heading';
}

function writeHeading(level: number, inline: string): string {
  // Hashes at the end of the text would be taken for the optional closing sequence; a closing
  // sequence of our own keeps them text.
  const closing = /(?:^|[ \t])#+$/.test(inline) ? ' #' : '';
  return `${'#'.repeat(level)} ${inline}${closing}`;
}

/**
 * Writes the children of a container, deciding what an empty paragraph or heading stands as: a
 * reader gets one back from the blank lines it leaves, except where nothing would be left to
 * count, and there it is written as "&nbsp;".
 */
function writeChildren(parent: Node, container: Container): Written[] {
  const written: Written[] = [];
  let markers = FIRST_MARKERS;
  let previousList: Node | null = null;
  const inlines: (string | null)[] = [];
  parent.forEach((child) => inlines.push(isTextBlock(child) ? writeInline(child) : null));
  parent.forEach((child, _offset, index) => {
    const inline = inlines[index] ?? null;
    let text: string;
    if (inline === '') {
      const previous = written.at(-1);
      const next = parent.maybeChild(index + 1);
      const blank =
        (previous !== undefined && isVoid(previous)) ||
        // After a bare marker the item's content must start on the next line, so a paragraph there
        // (or an empty heading, written as one) would leave the item; the marker line needs
        // something of its own.
        (container === 'item' && index === 0 && (next?.type.name === 'paragraph' || inlines[1] === '')) ||
        // Blank lines at the end of an item or a quote belong to whatever follows it.
        ((container === 'item' || container === 'taskItem' || container === 'quote') &&
          index > 0 &&
          next === null);
      text = blank ? BLANK_PARAGRAPH : '';
    } else if (inline !== null) {
      text = child.type.name === 'heading' ? writeHeading(Number(child.attrs.level), inline) : inline;
    } else if (isList(child)) {
      // Check lists and bullet lists share their markers, so they too are kept apart by them.
      const alternate = previousList !== null && isOrdered(previousList) === isOrdered(child);
      if (alternate) {
        markers = {
          bullet: markers.bullet === '-' ? '*' : '-',
          delimiter: markers.delimiter === '.' ? ')' : '.',
        };
      } else {
        markers = FIRST_MARKERS;
      }
      text = writeList(child, markers);
    } else {
      text = writeBlock(child);
    }
    written.push({ node: child, text });
    // Blocks that write nothing leave the lists on either side of them touching.
    if (text !== '') previousList = isList(child) ? child : null;
  });
  return written;
}

/** A paragraph or heading that was left without text of its own. */
function isVoid({ node, text }: Written): boolean {
  return isTextBlock(node) && (text === '' || text === BLANK_PARAGRAPH);
}

function writeItem(item: Node, marker: string, width: number): string {
  const container: Container = item.type.name === 'taskItem' ? 'taskItem' : 'item';
  const blocks = writeChildren(item, container);
  let text = '';
  blocks.forEach((block, index) => {
    if (index === 0) {
      text = marker + indentLines(block.text, width).slice(width);
      return;
    }
    const previous = blocks[index - 1] as Written;
    let separator: string;
    if (index === 1 && previous.text === '' && container === 'item') {
      // A bare marker: the item goes on only if its content starts on the very next line.
      separator = '\n';
    } else {
      const blankLine =
        block.node.type.name === 'paragraph' ||
        previous.text === '' ||
        // A line of a lone tag opens a block of HTML that runs on to the next blank line.
        previous.text === '<br>' ||
        (endsWithParagraph(previous.node) && !interruptsParagraph(block)) ||
        // Quote lines in a row are one quote.
        (block.node.type.name === 'blockquote' && previous.node.type.name === 'blockquote');
      separator = blankLine ? '\n\n' : '\n';
    }
    text += separator + indentLines(block.text, width);
  });
  return text;
}

function writeList(list: Node, markers: Markers): string {
  const lines: string[] = [];
  const start = Number(list.attrs.start ?? 1);
  list.forEach((item, _offset, index) => {
    if (list.type.name === 'orderedList') {
      const marker = `${start + index}${markers.delimiter} `;
      lines.push(writeItem(item, marker, Math.max(2, marker.length)));
    } else if (list.type.name === 'taskList') {
      lines.push(writeItem(item, `${markers.bullet} [${item.attrs.checked ? 'x' : ' '}] `, 2));
    } else {
      lines.push(writeItem(item, `${markers.bullet} `, 2));
    }
  });
  return lines.join('\n');
}

function writeQuote(quote: Node): string {
  return writeChildren(quote, 'quote')
    .map(({ text }) =>
      text
        .split('\n')
        .map((line) => (line === '' ? '>' : `> ${line}`))
        .join('\n'),
    )
    .join('\n>\n');
}

function writeBlock(node: Node): string {
  switch (node.type.name) {
    case 'blockquote':
      return writeQuote(node);
    case 'codeBlock':
      return writeCodeBlock(node);
    case 'horizontalRule':
      return '---';
    default:
      return writeInline(node);
  }
}

/** Writes a document as the Markdown stored in a note's body. */
export function writeMarkdown(doc: Node): string {
  const blocks = writeChildren(doc, 'document');
  // The reader closes a document that ends in anything but a paragraph with an empty one itself;
  // after a paragraph, the blank line left at the end stands for it.
  if (blocks.at(-1)?.text === '' && blocks.at(-2)?.node.type.name !== 'paragraph') blocks.pop();
  const markdown = blocks.map(({ text }) => text).join('\n\n');
  return BLANK_DOCUMENT.test(markdown) ? '' : markdown;
}
