export {
  closeDialog,
  confirmDialog,
  promptDialog,
  useDialogStore,
  type ConfirmOptions,
  type DialogRequest,
  type PromptOptions,
} from './dialogRequests';
export {
  closeFolderPicker,
  pickFolderDialog,
  useFolderPickerStore,
  type FolderPickerRequest,
  type PickedFolder,
  type PickFolderOptions,
} from './folderPickerRequests';
export { folderPickerRows, type PickerFolder } from './folderPickerRows';
export { ModalBackdrop } from './ModalBackdrop';
