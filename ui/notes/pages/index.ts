export { NotesListPage } from './NotesListPage';
export { TrashPage } from './TrashPage';
