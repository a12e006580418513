import type { Extensions } from '@tiptap/core';
import { TaskItem, TaskList } from '@tiptap/extension-list';
import { Placeholder } from '@tiptap/extensions';
import { StarterKit } from '@tiptap/starter-kit';
import { TypedText } from './typedText';
import { WikiLink } from './wikiLink';

export const EDITOR_PLACEHOLDER = 'Начните писать… Поддерживается Markdown, [[ссылка]] — на другую заметку';

/** Everything the note editor is made of; the Markdown reader builds its documents from the same schema. */
export function noteExtensions(): Extensions {
  return [
    StarterKit.configure({
      link: { openOnClick: false, autolink: true, linkOnPaste: true },
      undoRedo: { depth: 100, newGroupDelay: 500 },
      codeBlock: { exitOnTripleEnter: true, exitOnArrowDown: true, exitOnArrowUp: true },
    }),
    TaskList,
    TaskItem.configure({ nested: true }),
    WikiLink,
    Placeholder.configure({ placeholder: EDITOR_PLACEHOLDER, showOnlyWhenEditable: true }),
    TypedText,
  ];
}
