import { useEffect, useState } from 'react';
import type { NoteEditorProps } from './NoteEditor';

/*
 * The editor and everything under it (the document model, its view, the Markdown reader) is close
 * to half of the interface's code, and the start page draws none of it before the daily note has
 * been read. Kept out of the first script, it is parsed after the first frame instead of before.
 */

type EditorModule = typeof import('./NoteEditor');

let loaded: EditorModule | undefined;
let loading: Promise<EditorModule> | undefined;

function loadNoteEditor(): Promise<EditorModule> {
  loading ??= import('./NoteEditor').then((module) => (loaded = module));
  return loading;
}

/** Starts loading the editor's code in the background, so that a note opened later draws at once. */
export function preloadNoteEditor(): void {
  void loadNoteEditor();
}

/**
 * The note editor, drawn in the same render once its code is loaded (no suspense, so no fallback
 * flashes in); an empty editor area until then.
 */
export function NoteEditor(props: NoteEditorProps) {
  const [module, setModule] = useState(loaded);
  useEffect(() => {
    if (module === undefined) void loadNoteEditor().then(setModule);
  }, [module]);
  if (module === undefined) return <div className="nv-note-editor" aria-busy="true" />;
  return <module.NoteEditor {...props} />;
}
