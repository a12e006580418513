export { NoteEditor, preloadNoteEditor } from './LazyNoteEditor';
export type { NoteEditorProps } from './NoteEditor';
