import type { Editor } from '@tiptap/core';
import { useEditorState } from '@tiptap/react';
import { Fragment } from 'react';
import { TOOLBAR_GROUPS, toolbarFlags, type ToolbarAction } from './toolbarActions';

export interface EditorToolbarProps {
  editor: Editor;
}

export function EditorToolbar({ editor }: EditorToolbarProps) {
  const flags = useEditorState({ editor, selector: ({ editor: current }) => toolbarFlags(current) });
  let index = 0;

  const run = (action: ToolbarAction) => {
    editor.commands.focus();
    void action.perform(editor);
  };

  return (
    <div className="nv-editor-toolbar" role="toolbar" aria-label="Форматирование">
      {TOOLBAR_GROUPS.map((group, groupIndex) => (
        <Fragment key={group[0]?.label}>
          {groupIndex > 0 ? <span className="nv-editor-toolbar-rule" aria-hidden="true" /> : null}
          {group.map((action) => {
            const pressed = action.isActive ? flags[index] === '1' : undefined;
            index++;
            const Icon = action.icon;
            return (
              <button
                key={action.label}
                type="button"
                className="nv-editor-toolbar-button"
                title={action.label}
                aria-label={action.label}
                aria-pressed={pressed}
                // Pressing must not pull the focus, or the selection the action works on would go.
                onMouseDown={(event) => {
                  event.preventDefault();
                }}
                onClick={() => {
                  run(action);
                }}
              >
                <Icon size={18} aria-hidden="true" />
              </button>
            );
          })}
        </Fragment>
      ))}
    </div>
  );
}
