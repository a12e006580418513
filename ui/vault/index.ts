export { AUTO_LOCK_CHECK_MS, AUTO_LOCK_MS } from './autoLock';
export { CLIPBOARD_CLEAR_MS, copyToClipboard } from './clipboard';
export { deleteCredential, reloadCredentials, saveCredential, VAULT_CLOSED } from './credentialActions';
export {
  displayTitle,
  FIELD_KINDS,
  hostOf,
  normalizeUrl,
  type Credential,
  type CredentialData,
  type CredentialField,
  type FieldKind,
} from './credentials';
export { DEFAULT_GENERATOR_OPTIONS, generatePassword, randomBelow, type GeneratorOptions } from './generator';
export { passwordStrength, STRENGTH_LEVELS, type StrengthLevel } from './strength';
export {
  changeMasterPassword,
  checkNewMasterPassword,
  createVault,
  initVault,
  lockVault,
  MIN_MASTER_PASSWORD_LENGTH,
  removeMasterPassword,
  setMasterPassword,
  unlockVault,
} from './vaultActions';
export { useVaultStore, type VaultState, type VaultStatus } from './vaultStore';
/** The passwords page, loaded when it is first shown. */
export const loadPasswordsPage = () => import('./pages');
