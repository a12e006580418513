export { DialogHost } from './DialogHost';
export { confirmDialog, promptDialog, type ConfirmOptions, type PromptOptions } from './dialogRequests';
export { FolderPickerHost } from './FolderPickerHost';
export { pickFolderDialog, type PickedFolder, type PickFolderOptions } from './folderPickerRequests';
export { folderPickerRows, type PickerFolder } from './folderPickerRows';
export { ModalBackdrop } from './ModalBackdrop';
