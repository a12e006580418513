import type { Node } from '@tiptap/pm/model';
import { describe, expect, it } from 'vitest';
import { readMarkdown } from './readMarkdown';
import { doc, noteSchema } from './testSchema';
import { writeMarkdown } from './writeMarkdown';

type Json = Record<string, unknown>;

/** A small seeded generator, so a failing document can be produced again from its number. */
function randomSource(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (max: number) => Math.floor(next() * max);
  const pick = <T>(items: readonly T[]): T => items[int(items.length)] as T;
  const chance = (p: number) => next() < p;
  return { int, pick, chance };
}

type Random = ReturnType<typeof randomSource>;

// Letters start and end every run, so nothing generated begins like a block marker (digits could
// make "7.") or leans on whitespace that Markdown trims; "+" and "@" stay out because "++" and addresses have meanings.
const LETTERS = ['a', 'b', 'z', 'Я', 'ж', 'é'];
const INNER = [
  ...LETTERS,
  ' ',
  '*',
  '_',
  '[',
  ']',
  '~',
  '`',
  '\\',
  '&',
  '<',
  '>',
  '!',
  '#',
  '-',
  '.',
  '(',
  ')',
  '"',
  '&amp;',
  '&lt;',
  '\u00a0',
  '😀',
];
const EMPHASIS = ['bold', 'italic', 'strike', 'underline'];
const ADDRESSES = [
  'https://example.com/a_b*c',
  'https://пример.рф/путь',
  'http://x.org/(a)',
  'https://x.org/a b',
  'mailto:a@b.c',
  'https://x.org/a\\*b\\',
];

function word(random: Random, alphabet: readonly string[]): string {
  let text = random.pick(LETTERS);
  const length = random.int(6);
  for (let i = 0; i < length; i++) text += random.pick(alphabet);
  return length > 0 ? text + random.pick(LETTERS) : text;
}

function inline(random: Random): Json[] {
  const content: Json[] = [];
  const segments = 1 + random.int(5);
  for (let i = 0; i < segments; i++) {
    if (i > 0) {
      if (random.chance(0.1)) content.push({ type: 'hardBreak' });
      else if (random.chance(0.6)) content.push({ type: 'text', text: ' ' });
    }
    const emphasis = EMPHASIS.filter(() => random.chance(0.25)).map((type) => ({ type }));
    const roll = random.int(10);
    if (roll === 0) {
      content.push({
        type: 'wikiLink',
        attrs: {
          title: word(
            random,
            INNER.filter((c) => c !== '[' && c !== ']'),
          ),
        },
        marks: emphasis,
      });
    } else if (roll === 1) {
      content.push({ type: 'text', text: word(random, [...INNER, '``']), marks: [{ type: 'code' }] });
    } else {
      const marks: Json[] = [...emphasis];
      if (roll === 2) {
        const title = random.chance(0.3) ? 'T "q"' : null;
        marks.push({ type: 'link', attrs: { href: random.pick(ADDRESSES), title } });
      }
      content.push({ type: 'text', text: word(random, INNER), marks });
    }
  }
  return content;
}

const LIST_KINDS = ['bulletList', 'orderedList', 'taskList'];

/** A paragraph's inline content, or none: empty paragraphs are where blank lines have to count. */
function paragraph(random: Random, emptyChance: number): Json {
  if (random.chance(emptyChance)) return { type: 'paragraph', content: [] };
  if (random.chance(0.03)) return { type: 'paragraph', content: [{ type: 'hardBreak' }] };
  const content = inline(random);
  // Hard breaks where the usual two spaces would be lost: first, last, or several in a row.
  if (random.chance(0.1)) content.unshift({ type: 'hardBreak' });
  if (random.chance(0.1)) content.push({ type: 'hardBreak' });
  if (random.chance(0.1) && content.length > 1) {
    // In place of the separator after the first segment: a reader drops spaces next to a break.
    const separator = content[1]?.type === 'text' && content[1].text === ' ' ? 1 : 0;
    content.splice(1, separator, { type: 'hardBreak' }, { type: 'hardBreak' });
  }
  return { type: 'paragraph', content };
}

function listOf(random: Random, kind: string, depth: number): Json {
  const itemType = kind === 'taskList' ? 'taskItem' : 'listItem';
  const items = Array.from({ length: 1 + random.int(3) }, () => ({
    type: itemType,
    attrs: itemType === 'taskItem' ? { checked: random.chance(0.5) } : undefined,
    // An item's first line may be bare, with its other blocks starting on the next one.
    content: [paragraph(random, 0.3), ...blocks(random, depth + 1, random.int(3))],
  }));
  return {
    type: kind,
    attrs: kind === 'orderedList' ? { start: random.pick([1, 1, 2, 9, 10, 99]) } : undefined,
    content: items,
  };
}

function block(random: Random, depth: number): Json {
  const kinds = ['paragraph', 'paragraph', 'empty', 'heading', 'codeBlock', 'horizontalRule'];
  if (depth < 3) kinds.push(...LIST_KINDS, ...LIST_KINDS, 'blockquote');
  switch (random.pick(kinds)) {
    case 'empty':
      return { type: 'paragraph', content: [] };
    case 'heading':
      return { type: 'heading', attrs: { level: 1 + random.int(6) }, content: inline(random) };
    case 'codeBlock': {
      const lines = Array.from({ length: random.int(4) }, () =>
        random.chance(0.2)
          ? ''
          : random.pick([
              '```',
              ' ```',
              '~~~',
              '  x = 1;',
              '\tindented',
              '<b>&amp;',
              '[[A]] *b*',
              '- item',
              '    ',
            ]),
      );
      const text = lines.join('\n');
      return {
        type: 'codeBlock',
        attrs: { language: random.pick([null, 'ts', 'c++', 'a`b']) },
        content: text ? [{ type: 'text', text }] : [],
      };
    }
    case 'horizontalRule':
      return { type: 'horizontalRule' };
    case 'blockquote':
      return { type: 'blockquote', content: blocks(random, depth + 1, 1 + random.int(3)) };
    case 'paragraph':
      return paragraph(random, 0);
    default:
      return listOf(random, random.pick(LIST_KINDS), depth);
  }
}

function blocks(random: Random, depth: number, count: number): Json[] {
  const list: Json[] = [];
  for (let i = 0; i < count; i++) {
    const next = block(random, depth);
    list.push(next);
    // Lists of one kind side by side, or with only an empty paragraph between them, which a
    // reader would take for one list.
    const kind = next.type as string;
    if (LIST_KINDS.includes(kind) && random.chance(0.3)) {
      if (random.chance(0.3)) list.push({ type: 'paragraph', content: [] });
      list.push(listOf(random, kind, depth));
    }
  }
  return list;
}

function isEmptyParagraph(block: Json): boolean {
  return block.type === 'paragraph' && (block.content as Json[]).length === 0;
}

function generatedDocument(seed: number): Node {
  const random = randomSource(seed);
  const content = blocks(random, 0, 1 + random.int(6));
  content.push(paragraph(random, 0.3));
  // A document of empty paragraphs alone is stored as the empty string, which reads as one.
  if (content.every(isEmptyParagraph)) content.unshift(paragraph(random, 0));
  return doc(...content);
}

/** Documents whose Markdown needs care: each was once written in a form that read back differently. */
const TRICKY = [
  '**a** ***b*** *c **d***',
  'x**y**z _a_b ~~~~s~~ ++u+++',
  '**.a.**b a**(b)** «**ё**»',
  '- a\n\n  ---\n\n  3. b\n- c\n  > q\n  5. d',
  '> - a\n>   b\n> 2. c',
  '1. x\n   ```\n   ```\n   - [ ] y\n\n     z',
  'a  \n**b**  \n[[c]]',
  '!** [a](u)**',
  '`` ` `` ` `` ` `  a  `',
  '[a *b* [[c]] `d`](<u v> "t \\" x")',
  '&amp;lt; \\&amp; &#38;',
  '<strong>a.</strong>b<em>(c)</em>',
  '***x**(<strong>)</strong>*',
  '7. is a list, \\7. is not',
  // As earlier versions wrote nested empty items, and lists apart.
  '- \n\n  - \n    - grand',
  '1. \n\n   - \n\n     2. foo',
  '- a\n\n- b\n\n\n\n- c',
];

describe('Markdown round trip', () => {
  it('reads back every generated document as it was written', () => {
    const changed: { seed: number; markdown: string }[] = [];
    for (let seed = 1; seed <= 400; seed++) {
      const document = generatedDocument(seed);
      const markdown = writeMarkdown(document);
      const read = readMarkdown(markdown, noteSchema);
      if (!read.eq(document) || writeMarkdown(read) !== markdown) changed.push({ seed, markdown });
    }
    expect(changed).toEqual([]);
    // A second or two alone; the machine is often shared with other suites.
  }, 30_000);

  it('keeps no-break spaces at the edges of lines, as the reader does', () => {
    const source = '\u00a0a\u00a0\n\n- b\u00a0\n\n## \u00a0c';
    expect(writeMarkdown(readMarkdown(source, noteSchema))).toBe(source);
  });

  it.each(TRICKY)('settles after one pass: %s', (source) => {
    const once = writeMarkdown(readMarkdown(source, noteSchema));
    const read = readMarkdown(once, noteSchema);
    expect(writeMarkdown(read)).toBe(once);
    expect(read.textContent.replace(/\s+/g, '')).toBe(
      readMarkdown(source, noteSchema).textContent.replace(/\s+/g, ''),
    );
  });
});
