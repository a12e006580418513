import { getDatabase, nowMs } from '../data';
import type { VaultRecord } from './vaultCrypto';

/** The one row of the `vault` table. */
export const VAULT_ROW_ID = 'main';

interface VaultRow {
  salt: string;
  iterations: number;
  wrapped_key: string;
}

/** The live record, or null when the vault has not been created. */
export async function readVaultRecord(): Promise<VaultRecord | null> {
  const [row] = await getDatabase().select<VaultRow>(
    'SELECT salt, iterations, wrapped_key FROM vault WHERE id = $1 AND deleted_at IS NULL',
    [VAULT_ROW_ID],
  );
  return row ? { salt: row.salt, iterations: row.iterations, wrappedKey: row.wrapped_key } : null;
}

export async function writeVaultRecord(record: VaultRecord): Promise<void> {
  await getDatabase().execute(
    `INSERT INTO vault (id, salt, iterations, wrapped_key, created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $5)
     ON CONFLICT (id) DO UPDATE SET salt = excluded.salt, iterations = excluded.iterations,
       wrapped_key = excluded.wrapped_key, updated_at = excluded.updated_at, deleted_at = NULL`,
    [VAULT_ROW_ID, record.salt, record.iterations, record.wrappedKey, nowMs()],
  );
}
