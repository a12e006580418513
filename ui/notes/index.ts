export {
  createFolderWithPrompt,
  deleteFolderWithConfirm,
  moveFolderInto,
  moveFolderWithDialog,
  placeFolderBeside,
  renameFolderWithPrompt,
} from './folderActions';
export {
  canMoveFolder,
  createFolder,
  deleteFolder,
  FOLDER_INSIDE_ITSELF,
  listFolders,
  moveFolder,
  placeFolder,
  renameFolder,
} from './folderRepository';
export { markdownToPlainText } from './markdownToPlainText';
export {
  deleteNoteForeverWithConfirm,
  emptyTrashWithConfirm,
  findOrCreateNoteByTitle,
  moveNoteToFolder,
  newNote,
  restoreFromTrash,
  setNotePinned,
  trashNoteWithConfirm,
} from './noteActions';
export { listBacklinks, rebuildNoteLinks } from './noteLinks';
export {
  createNote,
  deleteNoteForever,
  emptyTrash,
  EXCERPT_LENGTH,
  findNoteIdByTitle,
  getNote,
  listNotes,
  listTrashedNotes,
  restoreNote,
  setNoteTags,
  trashNote,
  updateNote,
} from './noteRepository';
export type { Backlink, Note, NoteSummary, Tag } from './records';
export { deleteTag, ensureTag, listTags, renameTag } from './tagRepository';
