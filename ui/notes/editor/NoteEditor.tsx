import type { Content, EditorEvents } from '@tiptap/core';
import { EditorContent, useEditor } from '@tiptap/react';
import { useEffect, useState, type MouseEvent } from 'react';
import { EditorToolbar } from './EditorToolbar';
import { readMarkdown } from './markdown/readMarkdown';
import { writeMarkdown } from './markdown/writeMarkdown';
import { noteExtensions } from './noteExtensions';
import './noteEditor.css';

export interface NoteEditorProps {
  /** The stored body, read once when the editor is made. */
  initialMarkdown: string;
  /** The only prop followed afterwards. */
  editable: boolean;
  /** Called after every change with a producer of the current Markdown, built only when called. */
  onChange?: (produceMarkdown: () => string) => void;
  onWikiLinkClick?: (title: string) => void;
}

const EDITOR_PROPS = { attributes: { class: 'nv-editor' } };

export function NoteEditor({ initialMarkdown, editable, onChange, onWikiLinkClick }: NoteEditorProps) {
  // The same options on every render: the hook hands the editor any option that differs from the
  // last render's, which updates the whole view, and the note page re-renders on each save state.
  const [extensions] = useState(noteExtensions);
  const editor = useEditor(
    {
      extensions,
      editable,
      // The schema exists only once the editor does; the body is parsed into it before the first view.
      onBeforeCreate: ({ editor: created }) => {
        // A ready document is taken as it is, though the option's type names only JSON and HTML.
        created.options.content = readMarkdown(initialMarkdown, created.schema) as unknown as Content;
      },
      editorProps: EDITOR_PROPS,
      // Its base styles live in noteEditor.css: an injected <style> is refused by the page's policy.
      injectCSS: false,
      immediatelyRender: true,
      shouldRerenderOnTransaction: false,
    },
    [],
  );

  useEffect(() => {
    if (editor.isEditable !== editable) editor.setEditable(editable, false);
  }, [editor, editable]);

  useEffect(() => {
    if (!onChange) return;
    const onUpdate = ({ editor: changed }: EditorEvents['update']) => {
      onChange(() => writeMarkdown(changed.state.doc));
    };
    editor.on('update', onUpdate);
    return () => {
      editor.off('update', onUpdate);
    };
  }, [editor, onChange]);

  // Watched here rather than inside the editor, whose click handling stops in read-only mode.
  const onClick = (event: MouseEvent) => {
    if (!(event.target instanceof Element)) return;
    // A read-only view would follow the address; a note's links never open by a click.
    if (event.target.closest('.nv-editor a')) event.preventDefault();
    const title = event.target.closest('.nv-editor [data-wiki-link]')?.getAttribute('data-title');
    if (title) onWikiLinkClick?.(title);
  };

  return (
    <div className="nv-note-editor" onClick={onClick}>
      {editable ? <EditorToolbar editor={editor} /> : null}
      <EditorContent editor={editor} />
    </div>
  );
}
