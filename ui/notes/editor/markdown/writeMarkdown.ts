import type { Node } from '@tiptap/pm/model';
import { writeInline } from './inlineMarkdown';

const BLANK_PARAGRAPH = '&nbsp;';
const BLANK_DOCUMENT = /^(?:\s|&nbsp;|\u00a0)*$/;

function isEmptyParagraph(node: Node): boolean {
  return node.type.name === 'paragraph' && node.childCount === 0;
}

function indentLines(text: string, width: number): string {
  const indent = ' '.repeat(width);
  return text
    .split('\n')
    .map((line) => (line === '' ? line : indent + line))
    .join('\n');
}

/** Whether a block can start on the line right after paragraph text without joining it. */
function interruptsParagraph(node: Node): boolean {
  switch (node.type.name) {
    case 'horizontalRule':
      // "---" under a paragraph line would underline it into a heading.
      return false;
    case 'orderedList':
      if (node.attrs.start !== 1) return false;
      break;
    case 'bulletList':
    case 'taskList':
      break;
    default:
      return true;
  }
  const firstItem = node.firstChild;
  return firstItem?.firstChild?.content.size !== 0 || node.type.name === 'taskList';
}

function fence(text: string): string {
  const runs = text.match(/^`{3,}/gm) ?? [];
  const longest = Math.max(2, ...runs.map((run) => run.length));
  return '`'.repeat(longest + 1);
}

/** Whether the block's last line is paragraph text that a following line could continue. */
function endsWithParagraph(node: Node | null): boolean {
  if (!node) return false;
  if (node.type.name === 'paragraph') return true;
  return node.type.name !== 'codeBlock' && !node.isTextblock && endsWithParagraph(node.lastChild);
}

function writeItem(item: Node, marker: string, width: number): string {
  let text = '';
  let previous: Node | null = null;
  let previousEmpty = false;
  item.forEach((block, _offset, index) => {
    const written = writeBlock(block, previousEmpty);
    previousEmpty = isEmptyParagraph(block);
    if (index === 0) {
      text = marker + indentLines(written, width).slice(width);
    } else {
      const blankLine =
        block.type.name === 'paragraph' ||
        (endsWithParagraph(previous) && !interruptsParagraph(block)) ||
        // Quote lines in a row are one quote.
        (block.type.name === 'blockquote' && previous?.type.name === 'blockquote');
      text += (blankLine ? '\n\n' : '\n') + indentLines(written, width);
    }
    previous = block;
  });
  return text;
}

function writeList(list: Node): string {
  const lines: string[] = [];
  const start = Number(list.attrs.start ?? 1);
  list.forEach((item, _offset, index) => {
    if (list.type.name === 'orderedList') {
      const marker = `${start + index}. `;
      lines.push(writeItem(item, marker, Math.max(2, marker.length)));
    } else if (list.type.name === 'taskList') {
      lines.push(writeItem(item, item.attrs.checked ? '- [x] ' : '- [ ] ', 2));
    } else {
      lines.push(writeItem(item, '- ', 2));
    }
  });
  return lines.join('\n');
}

function writeQuote(quote: Node): string {
  const children: string[] = [];
  writeChildren(quote, (written) => {
    children.push(
      written
        .split('\n')
        .map((line) => (line === '' ? '>' : `> ${line}`))
        .join('\n'),
    );
  });
  return children.join('\n>\n');
}

function writeBlock(node: Node, afterEmptyParagraph: boolean): string {
  switch (node.type.name) {
    case 'paragraph':
      if (node.childCount === 0) return afterEmptyParagraph ? BLANK_PARAGRAPH : '';
      return writeInline(node);
    case 'heading': {
      const inline = writeInline(node);
      return inline === '' ? '' : `${'#'.repeat(Number(node.attrs.level))} ${inline}`;
    }
    case 'bulletList':
    case 'orderedList':
    case 'taskList':
      return writeList(node);
    case 'blockquote':
      return writeQuote(node);
    case 'codeBlock': {
      const text = node.textContent;
      const marks = fence(text);
      return `${marks}${String(node.attrs.language ?? '')}\n${text}\n${marks}`;
    }
    case 'horizontalRule':
      return '---';
    default:
      return writeInline(node);
  }
}

function writeChildren(parent: Node, take: (written: string) => void): void {
  let previousEmpty = false;
  parent.forEach((child) => {
    take(writeBlock(child, previousEmpty));
    previousEmpty = isEmptyParagraph(child);
  });
}

/** Writes a document as the Markdown stored in a note's body. */
export function writeMarkdown(doc: Node): string {
  const blocks: string[] = [];
  writeChildren(doc, (written) => blocks.push(written));
  const markdown = blocks.join('\n\n');
  return BLANK_DOCUMENT.test(markdown) ? '' : markdown;
}
