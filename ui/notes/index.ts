export { BacklinksPanel } from './BacklinksPanel';
export { NoteEditor, preloadNoteEditor, type NoteEditorProps } from './editor';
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
export { DragImage, NotesDragContext, useRootDropTarget } from './dragAndDrop';
export { FolderTree } from './FolderTree';
export { markdownToPlainText } from './markdownToPlainText';
export { NoteCalendarPanelContext, type NoteCalendarPanelProps } from './noteCalendarSlot';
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
  listNoteExcerpts,
  listNotes,
  listTrashedNotes,
  restoreNote,
  setNoteTags,
  trashNote,
  updateNote,
} from './noteRepository';
export { NOTE_SAVE_DELAY_MS } from './noteSaver';
export {
  createNotesStore,
  NOTES_RELOAD_MEASURE,
  refreshNotes,
  useNotesStore,
  type NotesLists,
  type NotesLoaders,
  type NotesStore,
} from './notesStore';
/** The notes pages, loaded when one is first shown: the start page is none of them. */
export const loadNotesPages = () => import('./pages');
export type { Backlink, Note, NoteSummary, Tag } from './records';
export { deleteTagWithConfirm, reloadAfterTagDelete, renameTagWithPrompt } from './tagActions';
export { TagChip, type TagChipSize, type TagChipVariant } from './TagChip';
export { offeredFilterTags, passesTagFilter } from './tagFilter';
export { TagFilterBar, type TagFilterBarProps } from './TagFilterBar';
export { TagPicker, type TagPickerProps } from './TagPicker';
export { deleteTag, ensureTag, listTags, renameTag } from './tagRepository';
export { suggestTags, tagQuery, type TagSuggestion } from './tagSuggestions';
