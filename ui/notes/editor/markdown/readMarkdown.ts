import type { Mark, MarkType, Node, NodeType, Schema } from '@tiptap/pm/model';
import { DocumentBuilder } from './documentBuilder';
import { parseHtmlTag, splitHtml, type HtmlTag } from './htmlTags';
import {
  isAllowedAddress,
  tokenizeMarkdown,
  unescapeMarkdown,
  type TaskItemMeta,
  type Token,
} from './markdownTokenizer';

const NBSP = '\u00a0';

/** Paragraphs written as a placeholder for a blank line, read back as an empty paragraph. */
const BLANK_PARAGRAPHS = new Set(['', '&nbsp;', NBSP]);

const MARK_TOKENS: Record<string, string> = {
  strong: 'bold',
  em: 'italic',
  s: 'strike',
  underline: 'underline',
};

const MARK_TAGS: Record<string, string> = {
  strong: 'bold',
  b: 'bold',
  em: 'italic',
  i: 'italic',
  s: 'strike',
  del: 'strike',
  strike: 'strike',
  u: 'underline',
  code: 'code',
  a: 'link',
};

const HEADING_TAG = /^h([1-6])$/;

const LEAF_BLOCKS = new Set(['paragraph_open', 'heading_open', 'fence', 'code_block', 'hr', 'html_block']);
const BLOCK_STARTS = new Set([...LEAF_BLOCKS, 'blockquote_open', 'bullet_list_open', 'ordered_list_open']);
const BLOCK_ENDS = new Set([
  'paragraph_close',
  'heading_close',
  'blockquote_close',
  'bullet_list_close',
  'ordered_list_close',
]);

/** The blocks of one container, as far as they have been read. */
interface Siblings {
  /** The container's first line. */
  start: number;
  /** The line after the last block read so far, null before the first. */
  end: number | null;
  /** Blank lines before the first block count: not so in an item, whose marker line may be bare. */
  leading: boolean;
  /** The token that ended the last block. */
  lastType: string | null;
}

function lineCount(markdown: string): number {
  const text = markdown.replace(/\r\n?/g, '\n');
  return text.split('\n').length - (text.endsWith('\n') ? 1 : 0);
}

/**
 * The writer leaves an empty paragraph as nothing between the blank lines around it, so a run of
 * blank lines longer than one separator stands for one: three or more between two blocks, two or
 * more before the first block of the document or of a quote, and a blank line after a document
 * that ends in a paragraph.
 */
class BlankLines {
  private reach = 0;
  private readonly levels: Siblings[] = [{ start: 0, end: null, leading: true, lastType: null }];

  /** Notes a token; returns whether an empty paragraph belongs before it. */
  see(token: Token): boolean {
    const map = token.map;
    let empty = false;
    const siblings = this.levels[token.level];
    if (map && siblings && BLOCK_STARTS.has(token.type)) {
      empty =
        siblings.end === null ? siblings.leading && map[0] - siblings.start >= 2 : map[0] - siblings.end >= 3;
    }
    if (map) this.reach = Math.max(this.reach, LEAF_BLOCKS.has(token.type) ? map[1] : map[0] + 1);
    if (map && (token.type === 'blockquote_open' || token.type === 'list_item_open')) {
      this.levels[token.level + 1] = {
        start: map[0],
        end: null,
        leading: token.type === 'blockquote_open',
        lastType: null,
      };
    }
    if (siblings && (BLOCK_ENDS.has(token.type) || (LEAF_BLOCKS.has(token.type) && token.nesting === 0))) {
      siblings.end = this.reach;
      siblings.lastType = token.type;
    }
    return empty;
  }

  /** Whether the text goes on in blank lines after a document that ends in a paragraph. */
  trailing(markdown: string): boolean {
    const document = this.levels[0] as Siblings;
    // A lone "<br>" line is a paragraph too, read from a block of HTML.
    const paragraph = document.lastType === 'paragraph_close' || document.lastType === 'html_block';
    return paragraph && lineCount(markdown) > (document.end ?? 0);
  }
}

function nodeType(schema: Schema, name: string): NodeType {
  const type = schema.nodes[name];
  if (!type) throw new Error(`the schema has no ${name}`);
  return type;
}

function markType(schema: Schema, name: string): MarkType {
  const type = schema.marks[name];
  if (!type) throw new Error(`the schema has no ${name} mark`);
  return type;
}

function linkMark(schema: Schema, href: string, title: string | null): Mark {
  return markType(schema, 'link').create({ href, title: title || null });
}

/** The tag's mark, or null when no mark of the editor answers to it. */
function tagMark(schema: Schema, tag: HtmlTag): Mark | null {
  const name = MARK_TAGS[tag.name];
  if (!name) return null;
  if (name !== 'link') return markType(schema, name).create();
  const href = tag.attributes.get('href');
  if (href === undefined) return null;
  const address = unescapeMarkdown(href);
  return isAllowedAddress(address) ? linkMark(schema, address, tag.attributes.get('title') ?? null) : null;
}

function isWikiSpan(tag: HtmlTag): boolean {
  return tag.name === 'span' && tag.attributes.has('data-wiki-link');
}

/** Index of the tag that closes the one at `from` among sibling tokens, or -1. */
function findClosingTag(children: Token[], from: number, name: string): number {
  for (let i = from + 1; i < children.length; i++) {
    const child = children[i];
    if (child?.type !== 'html_inline') continue;
    const tag = parseHtmlTag(child.content);
    if (tag?.closing && tag.name === name) return i;
  }
  return -1;
}

class MarkdownReader {
  private readonly builder: DocumentBuilder;
  private readonly schema: Schema;
  private readonly blankLines = new BlankLines();

  constructor(schema: Schema) {
    this.schema = schema;
    this.builder = new DocumentBuilder(schema);
  }

  read(markdown: string): Node {
    const tokens = tokenizeMarkdown(markdown);
    for (let i = 0; i < tokens.length; i++) i = this.block(tokens, i);
    if (this.blankLines.trailing(markdown)) this.emptyParagraph();
    return this.builder.finish();
  }

  private node(name: string): NodeType {
    return nodeType(this.schema, name);
  }

  private emptyParagraph(): void {
    this.builder.add(this.node('paragraph').create());
  }

  /** Keeps count of blank lines, adding the empty paragraph they stand for. */
  private see(token: Token): void {
    if (this.blankLines.see(token)) this.emptyParagraph();
  }

  /** Handles one block token; returns the index of the last token it used. */
  private block(tokens: Token[], index: number): number {
    const token = tokens[index];
    const builder = this.builder;
    if (!token) return index;
    this.see(token);
    switch (token.type) {
      case 'paragraph_open':
        builder.open(this.node('paragraph'));
        return index;
      case 'heading_open':
        builder.open(this.node('heading'), { level: Number(token.tag.slice(1)) });
        return index;
      case 'blockquote_open':
        builder.open(this.node('blockquote'));
        return index;
      case 'bullet_list_open':
      case 'ordered_list_open':
        return this.list(tokens, index);
      case 'paragraph_close':
      case 'heading_close':
      case 'blockquote_close':
        builder.close();
        return index;
      case 'inline':
        this.inlineBlock(token);
        return index;
      case 'fence':
      case 'code_block':
        this.codeBlock(token.content, token.info.trim());
        return index;
      case 'hr':
        builder.add(this.node('horizontalRule').create());
        return index;
      case 'html_block':
        this.htmlBlock(token.content);
        return index;
      default:
        return index;
    }
  }

  private codeBlock(content: string, language: string): void {
    const text = content.endsWith('\n') ? content.slice(0, -1) : content;
    const type = this.node('codeBlock');
    this.builder.add(type.create({ language: language || null }, text ? this.schema.text(text) : null));
  }

  /**
   * Reads a list and its items, then splits it where plain items and task items meet: the editor
   * keeps them in different kinds of list.
   */
  private list(tokens: Token[], index: number): number {
    const open = tokens[index];
    if (!open) return index;
    const ordered = open.type === 'ordered_list_open';
    const closeType = ordered ? 'ordered_list_close' : 'bullet_list_close';
    this.builder.openItems();
    let i = index + 1;
    for (; i < tokens.length; i++) {
      const token = tokens[i];
      if (!token) break;
      if (token.type === closeType) {
        this.see(token);
        break;
      }
      if (token.type === 'list_item_open') {
        this.see(token);
        const task = token.meta as TaskItemMeta | null;
        this.builder.open(this.node(task ? 'taskItem' : 'listItem'), task ? { checked: task.checked } : null);
      } else if (token.type === 'list_item_close') {
        this.see(token);
        this.builder.close();
      } else {
        i = this.block(tokens, i);
      }
    }
    const items = this.builder.closeItems();
    const start = Number(open.attrGet('start') ?? 1);
    let run: Node[] = [];
    const flush = () => {
      const first = run[0];
      if (!first) return;
      const list = first.type.name === 'taskItem' ? 'taskList' : ordered ? 'orderedList' : 'bulletList';
      this.builder.add(this.node(list).create(ordered ? { start } : null, run));
      run = [];
    };
    items.forEach((item) => {
      if (run[0] && run[0].type !== item.type) flush();
      run.push(item);
    });
    flush();
    return i;
  }

  private inlineBlock(token: Token): void {
    if (this.builder.current.name === 'paragraph' && BLANK_PARAGRAPHS.has(token.content.trim())) return;
    this.inlineTokens(token.children ?? []);
  }

  private inlineTokens(children: Token[]): void {
    const builder = this.builder;
    for (let i = 0; i < children.length; i++) {
      const child = children[i];
      if (!child) continue;
      const markName = MARK_TOKENS[child.type.replace(/_(open|close)$/, '')];
      if (markName) {
        const type = markType(this.schema, markName);
        if (child.nesting > 0) builder.openMark(type.create());
        else builder.closeMark(type);
        continue;
      }
      switch (child.type) {
        case 'text':
          builder.text(child.content);
          break;
        case 'softbreak':
          builder.text(' ');
          break;
        case 'hardbreak':
          builder.inline(this.node('hardBreak'));
          break;
        case 'code_inline':
          this.codeText(child.content);
          break;
        case 'link_open':
          builder.openMark(
            linkMark(
              this.schema,
              String(child.attrGet('href') ?? ''),
              child.attrGet('title')?.toString() ?? null,
            ),
          );
          break;
        case 'link_close':
          builder.closeMark(markType(this.schema, 'link'));
          break;
        case 'wiki_link':
          builder.inline(this.node('wikiLink'), { title: (child.meta as { title: string }).title });
          break;
        case 'html_inline':
          i = this.htmlInline(children, i);
          break;
        default:
          builder.text(child.content);
      }
    }
  }

  private codeText(text: string): void {
    const code = markType(this.schema, 'code').create();
    const outer = this.builder.marks;
    this.builder.openMark(code);
    this.builder.text(text);
    this.builder.marks = outer;
  }

  /** Maps a tag the editor knows to its mark or node; any other HTML stays as it was typed. */
  private htmlInline(children: Token[], index: number): number {
    const child = children[index];
    if (!child) return index;
    const tag = parseHtmlTag(child.content);
    if (tag && !tag.closing) {
      if (tag.name === 'br') {
        this.builder.inline(this.node('hardBreak'));
        return index;
      }
      const end = isWikiSpan(tag) || MARK_TAGS[tag.name] ? findClosingTag(children, index, tag.name) : -1;
      if (end !== -1 && isWikiSpan(tag)) {
        this.builder.inline(this.node('wikiLink'), { title: tag.attributes.get('data-title') ?? '' });
        return end;
      }
      const mark = end === -1 ? null : tagMark(this.schema, tag);
      if (mark) {
        if (mark.type.name === 'code') {
          this.codeText(
            children
              .slice(index + 1, end)
              .map((c) => c.content)
              .join(''),
          );
          return end;
        }
        this.builder.openMark(mark);
        return index;
      }
    }
    if (tag?.closing) {
      const name = MARK_TAGS[tag.name];
      const type = name ? this.schema.marks[name] : undefined;
      if (type && this.builder.hasMark(type)) {
        this.builder.closeMark(type);
        return index;
      }
    }
    this.builder.text(child.content);
    return index;
  }

  /**
   * Reads a block of HTML through the same builder, tag by tag. The first tag the editor has no
   * element for turns the whole block into literal text, as CommonMark would show it.
   */
  private htmlBlock(html: string): void {
    const attempt = new MarkdownReader(this.schema);
    try {
      attempt.htmlPieces(html.replace(/\n$/, ''));
      const doc = attempt.builder.finish();
      doc.forEach((node, _offset, index) => {
        // The reader appends a closing paragraph to every document; only the real content moves.
        if (index < doc.childCount - 1 || node.content.size > 0) this.builder.add(node);
      });
    } catch {
      // One paragraph per line, as the writer would leave it: indentation would read back as
      // code, and blank lines only separate.
      for (const line of html.split('\n')) {
        if (line.trim() === '') continue;
        this.builder.open(this.node('paragraph'));
        this.builder.text(line.trim());
        this.builder.close();
      }
    }
  }

  private htmlPieces(html: string): void {
    const builder = this.builder;
    const pieces = splitHtml(html);
    for (let i = 0; i < pieces.length; i++) {
      const piece = pieces[i] ?? '';
      const tag = piece.startsWith('<') ? parseHtmlTag(piece) : null;
      if (!tag) {
        if (piece.startsWith('<')) throw new Error('not a tag');
        if (builder.current.inlineContent || piece.trim() !== '') builder.text(unescapeMarkdown(piece));
        continue;
      }
      const block = this.htmlBlockType(tag);
      if (block === 'pre') {
        const end = pieces.indexOf('</pre>', i);
        if (end === -1) throw new Error('unclosed pre');
        const text = pieces.slice(i + 1, end).filter((p) => !/^<\/?code\b/i.test(p));
        this.codeBlock(unescapeMarkdown(text.join('')), '');
        i = end;
      } else if (block) {
        if (!tag.closing) builder.open(block.type, block.attrs);
        else if (builder.isOpen(block.type)) builder.close();
        else throw new Error('stray closing tag');
      } else if (tag.name === 'hr') {
        builder.add(this.node('horizontalRule').create());
      } else {
        i = this.htmlInlineTag(tag, pieces, i);
      }
    }
  }

  private htmlInlineTag(tag: HtmlTag, pieces: string[], index: number): number {
    if (tag.name === 'br' && !tag.closing) {
      this.builder.inline(this.node('hardBreak'));
      return index;
    }
    if (isWikiSpan(tag) && !tag.closing) {
      const end = pieces.indexOf('</span>', index);
      if (end === -1) throw new Error('unclosed wiki link');
      this.builder.inline(this.node('wikiLink'), { title: tag.attributes.get('data-title') ?? '' });
      return end;
    }
    const mark = tag.closing ? null : tagMark(this.schema, tag);
    const name = MARK_TAGS[tag.name];
    if (mark) this.builder.openMark(mark);
    else if (tag.closing && name) this.builder.closeMark(markType(this.schema, name));
    else throw new Error('no element for this tag');
    return index;
  }

  private htmlBlockType(
    tag: HtmlTag,
  ): { type: NodeType; attrs: Record<string, unknown> | null } | 'pre' | null {
    if (tag.name === 'pre') return 'pre';
    const heading = HEADING_TAG.exec(tag.name);
    if (heading) return { type: this.node('heading'), attrs: { level: Number(heading[1]) } };
    const start = Number(tag.attributes.get('start') ?? 1);
    const names: Record<string, [string, Record<string, unknown> | null]> = {
      p: ['paragraph', null],
      blockquote: ['blockquote', null],
      ul: ['bulletList', null],
      ol: ['orderedList', { start: Number.isFinite(start) ? start : 1 }],
      li: ['listItem', null],
    };
    const entry = names[tag.name];
    return entry ? { type: this.node(entry[0]), attrs: entry[1] } : null;
  }
}

/** Reads a stored note body into a document of the given schema. */
export function readMarkdown(markdown: string, schema: Schema): Node {
  return new MarkdownReader(schema).read(markdown);
}
