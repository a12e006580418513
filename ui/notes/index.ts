export { newNote } from './noteActions';
export { listFolders, listNotes, listTags, listTrashedNotes } from './noteLists';
export { createNote } from './noteRepository';
export type { NoteSummary, Tag } from './records';
