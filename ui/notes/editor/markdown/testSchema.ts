import { getSchema } from '@tiptap/core';
import type { Node } from '@tiptap/pm/model';
import { noteExtensions } from '../noteExtensions';

/** The editor's own schema, for building documents in tests without a browser. */
export const noteSchema = getSchema(noteExtensions());

type Json = Record<string, unknown>;
type MarkJson = string | { type: string; attrs?: Json };

export const text = (value: string, ...marks: MarkJson[]): Json => ({
  type: 'text',
  text: value,
  marks: marks.map((mark) => (typeof mark === 'string' ? { type: mark } : mark)),
});
export const link = (href: string, title?: string): MarkJson => ({ type: 'link', attrs: { href, title } });
export const wiki = (title: string, ...marks: MarkJson[]): Json => ({
  ...text('x', ...marks),
  type: 'wikiLink',
  attrs: { title },
  text: undefined,
});
export const hardBreak: Json = { type: 'hardBreak' };
export const p = (...content: Json[]): Json => ({ type: 'paragraph', content });
export const h = (level: number, ...content: Json[]): Json => ({
  type: 'heading',
  attrs: { level },
  content,
});
export const li = (...content: Json[]): Json => ({ type: 'listItem', content });
export const task = (checked: boolean, ...content: Json[]): Json => ({
  type: 'taskItem',
  attrs: { checked },
  content,
});
export const ul = (...items: Json[]): Json => ({ type: 'bulletList', content: items });
export const ol = (start: number, ...items: Json[]): Json => ({
  type: 'orderedList',
  attrs: { start },
  content: items,
});
export const tasks = (...items: Json[]): Json => ({ type: 'taskList', content: items });
export const quote = (...content: Json[]): Json => ({ type: 'blockquote', content });
export const code = (value: string, language: string | null = null): Json => ({
  type: 'codeBlock',
  attrs: { language },
  content: value ? [{ type: 'text', text: value }] : [],
});
export const hr: Json = { type: 'horizontalRule' };

export function doc(...content: Json[]): Node {
  return noteSchema.nodeFromJSON({ type: 'doc', content });
}
