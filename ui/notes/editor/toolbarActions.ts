import type { Editor } from '@tiptap/core';
import {
  Bold,
  Brackets,
  Code,
  Heading1,
  Heading2,
  Heading3,
  Italic,
  List,
  ListOrdered,
  ListTodo,
  Minus,
  Quote,
  Redo2,
  SquareCode,
  Strikethrough,
  Undo2,
  type LucideIcon,
} from 'lucide-react';
import { promptDialog } from '../../shared';

export interface ToolbarAction {
  label: string;
  icon: LucideIcon;
  /** Called with the focus already back in the text. */
  perform: (editor: Editor) => unknown;
  /** Whether the button shows pressed; actions without it never do. */
  isActive?: (editor: Editor) => boolean;
}

/** Inserts a wiki link with one space after it, so typing goes on outside the link. */
export async function insertWikiLink(editor: Editor): Promise<void> {
  const title = await promptDialog({
    title: 'Ссылка на заметку',
    placeholder: 'Название заметки',
    confirmLabel: 'Вставить',
  });
  if (!title || editor.isDestroyed) return;
  editor
    .chain()
    .focus()
    .insertContent([
      { type: 'wikiLink', attrs: { title } },
      { type: 'text', text: ' ' },
    ])
    .run();
}

function heading(level: 1 | 2 | 3, icon: LucideIcon): ToolbarAction {
  return {
    label: `Заголовок ${level}`,
    icon,
    perform: (editor) => editor.commands.toggleHeading({ level }),
    isActive: (editor) => editor.isActive('heading', { level }),
  };
}

export const TOOLBAR_GROUPS: readonly (readonly ToolbarAction[])[] = [
  [heading(1, Heading1), heading(2, Heading2), heading(3, Heading3)],
  [
    {
      label: 'Жирный (Ctrl+B)',
      icon: Bold,
      perform: (editor) => editor.commands.toggleBold(),
      isActive: (editor) => editor.isActive('bold'),
    },
    {
      label: 'Курсив (Ctrl+I)',
      icon: Italic,
      perform: (editor) => editor.commands.toggleItalic(),
      isActive: (editor) => editor.isActive('italic'),
    },
    {
      label: 'Зачёркнутый',
      icon: Strikethrough,
      perform: (editor) => editor.commands.toggleStrike(),
      isActive: (editor) => editor.isActive('strike'),
    },
    {
      label: 'Код',
      icon: Code,
      perform: (editor) => editor.commands.toggleCode(),
      isActive: (editor) => editor.isActive('code'),
    },
  ],
  [
    {
      label: 'Маркированный список',
      icon: List,
      perform: (editor) => editor.commands.toggleBulletList(),
      isActive: (editor) => editor.isActive('bulletList'),
    },
    {
      label: 'Нумерованный список',
      icon: ListOrdered,
      perform: (editor) => editor.commands.toggleOrderedList(),
      isActive: (editor) => editor.isActive('orderedList'),
    },
    {
      label: 'Чек-лист',
      icon: ListTodo,
      perform: (editor) => editor.commands.toggleTaskList(),
      isActive: (editor) => editor.isActive('taskList'),
    },
  ],
  [
    {
      label: 'Цитата',
      icon: Quote,
      perform: (editor) => editor.commands.toggleBlockquote(),
      isActive: (editor) => editor.isActive('blockquote'),
    },
    {
      label: 'Блок кода',
      icon: SquareCode,
      perform: (editor) => editor.commands.toggleCodeBlock(),
      isActive: (editor) => editor.isActive('codeBlock'),
    },
    { label: 'Разделитель', icon: Minus, perform: (editor) => editor.commands.setHorizontalRule() },
    { label: 'Ссылка на заметку [[…]]', icon: Brackets, perform: insertWikiLink },
  ],
  [
    { label: 'Отменить (Ctrl+Z)', icon: Undo2, perform: (editor) => editor.commands.undo() },
    { label: 'Повторить (Ctrl+Shift+Z)', icon: Redo2, perform: (editor) => editor.commands.redo() },
  ],
];

const ACTIONS = TOOLBAR_GROUPS.flat();

/**
 * The pressed state of every button as one string of "0" and "1", so the toolbar redraws only
 * when some button's state really changed.
 */
export function toolbarFlags(editor: Editor): string {
  return ACTIONS.map((action) => (action.isActive?.(editor) ? '1' : '0')).join('');
}
