export { DialogHost } from './DialogHost';
export { FolderPickerHost } from './FolderPickerHost';
