export { newNote } from './noteActions';
export { listFolders, listNotes, listTrashedNotes } from './noteLists';
export { createNote } from './noteRepository';
export type { NoteSummary, Tag } from './records';
export { deleteTag, ensureTag, listTags, renameTag } from './tagRepository';
