import { startAutoLock, stopAutoLock } from './autoLock';
import { loadCredentials, supersedeCredentialLoads } from './credentialActions';
import {
  importDataKey,
  isProtectedRecord,
  newDataKeyBytes,
  rawKeyOf,
  rawRecord,
  unwrapKey,
  wrapKey,
  type VaultRecord,
} from './vaultCrypto';
import { readVaultRecord, writeVaultRecord } from './vaultRepository';
import { useVaultStore } from './vaultStore';

export const MIN_MASTER_PASSWORD_LENGTH = 8;

/** The user-timing entry of one unlock, from reading the record to the decrypted list in the store. */
export const VAULT_UNLOCK_MEASURE = 'vault-unlock';

/** The message that stops a new master password, or null when it may be used. */
export function checkNewMasterPassword(password: string, repeated: string): string | null {
  if (password.length < MIN_MASTER_PASSWORD_LENGTH) {
    return `Мастер-пароль — не короче ${String(MIN_MASTER_PASSWORD_LENGTH)} символов`;
  }
  if (password !== repeated) return 'Пароли не совпадают';
  return null;
}

/**
 * Makes the key object, zeroes the bytes it came from, and shows the vault open with its
 * credentials in one update, so the page never shows an open vault with an empty list meanwhile.
 */
async function openVault(keyBytes: Uint8Array<ArrayBuffer>, isProtected: boolean): Promise<void> {
  let key: CryptoKey;
  try {
    key = await importDataKey(keyBytes);
  } finally {
    keyBytes.fill(0);
  }
  const items = await loadCredentials(key);
  supersedeCredentialLoads();
  useVaultStore.setState({ status: 'unlocked', key, isProtected, items });
  if (isProtected) startAutoLock(lockVault);
  else stopAutoLock();
}

async function adoptRecord(record: VaultRecord): Promise<void> {
  if (isProtectedRecord(record)) {
    useVaultStore.setState({ status: 'locked', isProtected: true, key: null, items: [] });
    return;
  }
  await openVault(rawKeyOf(record), false);
}

let initializing: Promise<void> | null = null;

/** Looks at the vault row once per start; later calls while it runs share its answer. */
export function initVault(): Promise<void> {
  if (useVaultStore.getState().status !== 'loading') return Promise.resolve();
  initializing ??= (async () => {
    try {
      const record = await readVaultRecord();
      if (record) await adoptRecord(record);
      else useVaultStore.setState({ status: 'setup' });
    } finally {
      initializing = null;
    }
  })();
  return initializing;
}

let creating: Promise<void> | null = null;

/**
 * A new data key, wrapped under `password` or stored raw when it is null. A vault that exists
 * already is never overwritten, since its key is the only way to read its credentials: that vault
 * is taken up instead, as if the page had just been opened.
 */
export function createVault(password: string | null): Promise<void> {
  if (useVaultStore.getState().status !== 'setup') return Promise.resolve();
  // A second call while the first still runs would write a second key over the first.
  creating ??= (async () => {
    try {
      const existing = await readVaultRecord();
      if (existing) {
        await adoptRecord(existing);
        return;
      }
      const keyBytes = newDataKeyBytes();
      try {
        await writeVaultRecord(password === null ? rawRecord(keyBytes) : await wrapKey(password, keyBytes));
        await openVault(keyBytes, password !== null);
      } finally {
        keyBytes.fill(0);
      }
    } finally {
      creating = null;
    }
  })();
  return creating;
}

/** Resolves false for a wrong password; nothing is written either way. */
export async function unlockVault(password: string): Promise<boolean> {
  const start = performance.now();
  const record = await readVaultRecord();
  if (!record) return false;
  const keyBytes = await unwrapKey(password, record);
  if (!keyBytes) return false;
  await openVault(keyBytes, true);
  // The cost of an unlock shows in the inspector's timeline, and is what the vault benchmark reads.
  performance.clearMeasures(VAULT_UNLOCK_MEASURE);
  performance.measure(VAULT_UNLOCK_MEASURE, { start, end: performance.now() });
  return true;
}

/** Only a protected, open vault locks; without a master password there is nothing to lock with. */
export function lockVault(): void {
  const { status, isProtected } = useVaultStore.getState();
  if (status !== 'unlocked' || !isProtected) return;
  stopAutoLock();
  useVaultStore.setState({ status: 'locked', key: null, items: [] });
}

/** Wraps the stored raw key under a first master password; the vault stays open. */
export async function setMasterPassword(newPassword: string): Promise<void> {
  const record = await readVaultRecord();
  if (!record) return;
  const keyBytes = rawKeyOf(record);
  try {
    await writeVaultRecord(await wrapKey(newPassword, keyBytes));
  } finally {
    keyBytes.fill(0);
  }
  useVaultStore.setState({ isProtected: true });
  if (useVaultStore.getState().status === 'unlocked') startAutoLock(lockVault);
}

/** Re-wraps the same data key under a new password and salt; no credential is touched. */
export async function changeMasterPassword(currentPassword: string, newPassword: string): Promise<boolean> {
  const record = await readVaultRecord();
  if (!record) return false;
  const keyBytes = await unwrapKey(currentPassword, record);
  if (!keyBytes) return false;
  try {
    await writeVaultRecord(await wrapKey(newPassword, keyBytes));
  } finally {
    keyBytes.fill(0);
  }
  return true;
}

/** Stores the data key raw again after checking the current password; the vault stays open. */
export async function removeMasterPassword(currentPassword: string): Promise<boolean> {
  const record = await readVaultRecord();
  if (!record) return false;
  const keyBytes = await unwrapKey(currentPassword, record);
  if (!keyBytes) return false;
  try {
    await writeVaultRecord(rawRecord(keyBytes));
  } finally {
    keyBytes.fill(0);
  }
  stopAutoLock();
  useVaultStore.setState({ isProtected: false });
  return true;
}
