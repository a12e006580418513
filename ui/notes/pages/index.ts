export { NotePage } from './NotePage';
export { NotesListPage } from './NotesListPage';
export { TrashPage } from './TrashPage';
