import { Extension } from '@tiptap/core';
import { Plugin, PluginKey, TextSelection } from '@tiptap/pm/state';
import type { EditorView } from '@tiptap/pm/view';

/** Whether the page's selection is the editor's; when not, the page holds a move the editor has yet to read. */
function pageSelectionAgrees(view: EditorView): boolean {
  const page = view.dom.ownerDocument.getSelection();
  if (!page?.anchorNode || !page.focusNode) return false;
  if (!view.dom.contains(page.anchorNode) || !view.dom.contains(page.focusNode)) return false;
  const { anchor, head } = view.state.selection;
  try {
    return (
      view.posAtDOM(page.anchorNode, page.anchorOffset) === anchor &&
      view.posAtDOM(page.focusNode, page.focusOffset) === head
    );
  } catch {
    return false;
  }
}

/**
 * Typed text goes into the document at the editor's selection; the browser does not insert it.
 *
 * Otherwise the editor lets the browser insert each character and reads the change back. When a
 * shortcut has just rebuilt the block around the caret ("- " into a list, "```" into a code block,
 * "]]" into a wiki link) and written the new caret into the page, Chromium reports that caret but,
 * for a keystroke arriving at once, still inserts where the old one was: in the empty paragraph left
 * after the new block, or, when the page focused the body itself, before the text just typed. What
 * it inserted there is what the editor reads and keeps. Taken from the input event, the text cannot
 * follow that stale caret. Text from an input method while it composes, and text typed while the
 * page's selection is somewhere the editor has not read yet, still go the browser's way.
 */
export const TypedText = Extension.create({
  name: 'typedText',

  addProseMirrorPlugins() {
    return [
      new Plugin({
        key: new PluginKey('typedText'),
        props: {
          handleDOMEvents: {
            beforeinput: (view, event) => {
              const text = event.data;
              if (event.inputType !== 'insertText' || !text || /[\r\n]/.test(text)) return false;
              if (event.isComposing || view.composing || !view.editable) return false;
              const { selection } = view.state;
              if (!(selection instanceof TextSelection) || !selection.$from.sameParent(selection.$to))
                return false;
              if (!pageSelectionAgrees(view)) return false;

              event.preventDefault();
              const { from, to } = selection;
              const insert = () => view.state.tr.insertText(text, from, to);
              // Input rules (lists, headings, quotes, code blocks, wiki links) see the text as typed.
              const handled = view.someProp('handleTextInput', (handle) =>
                handle(view, from, to, text, insert),
              );
              if (!handled) view.dispatch(insert().scrollIntoView());
              return true;
            },
          },
        },
      }),
    ];
  },
});
