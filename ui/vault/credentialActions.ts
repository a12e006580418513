import { confirmDialog } from '../shared';
import {
  deleteCredentialRow,
  insertCredential,
  listCredentialRows,
  updateCredential,
  type CredentialRow,
} from './credentialRepository';
import {
  displayTitle,
  parseCredentialData,
  serializeCredentialData,
  type Credential,
  type CredentialData,
} from './credentials';
import { decryptText, encryptText } from './vaultCrypto';
import { useVaultStore } from './vaultStore';

export const VAULT_CLOSED = 'Хранилище закрыто';

async function decryptRow(key: CryptoKey, row: CredentialRow): Promise<Credential | null> {
  try {
    const data = parseCredentialData(await decryptText(key, row.data));
    return { ...data, id: row.id, tagIds: row.tagIds, createdAt: row.createdAt, updatedAt: row.updatedAt };
  } catch {
    // Only the id: the error of a record that half-decrypted may quote its text.
    console.warn(`Не удалось расшифровать запись ${row.id}`);
    return null;
  }
}

const DECRYPT_SLICE = 100;

function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    setTimeout(resolve, 0);
  });
}

/** Every live credential that `key` opens; a row that does not open is left out. */
export async function loadCredentials(key: CryptoKey): Promise<Credential[]> {
  const rows = await listCredentialRows();
  const items: Credential[] = [];
  // In slices with a task boundary between them, so the page can draw a frame while a thousand
  // records are prepared and opened.
  for (let start = 0; start < rows.length; start += DECRYPT_SLICE) {
    if (start > 0) await nextTask();
    const slice = rows.slice(start, start + DECRYPT_SLICE);
    for (const item of await Promise.all(slice.map((row) => decryptRow(key, row)))) {
      if (item) items.push(item);
    }
  }
  return items;
}

let latestLoad = 0;

/** Makes every load still under way drop its result, as a newer list is about to be shown. */
export function supersedeCredentialLoads(): void {
  latestLoad += 1;
}

/**
 * Reads and decrypts every credential. A load that finishes after the vault locked, or after a
 * newer load began, drops its result: it would show records of a closed vault or an older list.
 */
export async function reloadCredentials(): Promise<void> {
  const { key } = useVaultStore.getState();
  if (!key) return;
  const load = ++latestLoad;
  const items = await loadCredentials(key);
  if (load !== latestLoad || useVaultStore.getState().key !== key) return;
  useVaultStore.setState({ items });
}

/** Encrypts and writes the record, new when no id is given; resolves its id once the list shows it. */
export async function saveCredential(
  data: CredentialData,
  tagIds: readonly string[],
  id?: string,
): Promise<string> {
  const { key } = useVaultStore.getState();
  if (!key) throw new Error(VAULT_CLOSED);
  const ciphertext = await encryptText(key, serializeCredentialData(data));
  let savedId = id;
  if (savedId === undefined) savedId = await insertCredential(ciphertext, tagIds);
  else await updateCredential(savedId, ciphertext, tagIds);
  await reloadCredentials();
  return savedId;
}

/** Asks first; resolves whether the credential was deleted. */
export async function deleteCredential(credential: Credential): Promise<boolean> {
  const confirmed = await confirmDialog({
    title: `Удалить «${displayTitle(credential)}»?`,
    message: 'Логин, пароль и все поля будут удалены без возможности восстановления.',
    confirmLabel: 'Удалить',
    danger: true,
  });
  if (!confirmed) return false;
  await deleteCredentialRow(credential.id);
  await reloadCredentials();
  return true;
}
