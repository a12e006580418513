export { closeLicencesPanel, openLicencesPanel } from './licencesPanelStore';
export { LicencesPanel } from './LicencesPanel';
export { releaseNotesFor } from './releaseNotes';
export { UpdateNotices } from './UpdateNotices';
export {
  checkForUpdates,
  installUpdate,
  useUpdateStore,
  type UpdateStatus,
  type UpdateStore,
} from './updateStore';
export { isNewerVersion } from './versions';
export { VersionFooter } from './VersionFooter';
