import { clearEntityTags, getDatabase, newId, nowMs, setEntityTags } from '../data';

export interface CredentialRow {
  id: string;
  /** The encrypted record. */
  data: string;
  createdAt: number;
  updatedAt: number;
  tagIds: string[];
}

interface StoredCredentialRow {
  id: string;
  data: string;
  created_at: number;
  updated_at: number;
  tag_ids: string | null;
}

/** Every live credential, still encrypted, in no particular order. */
export async function listCredentialRows(): Promise<CredentialRow[]> {
  const rows = await getDatabase().select<StoredCredentialRow>(
    `SELECT c.id, c.data, c.created_at, c.updated_at,
       (SELECT group_concat(t.tag_id) FROM credential_tags t WHERE t.credential_id = c.id AND t.deleted_at IS NULL) AS tag_ids
     FROM credentials c WHERE c.deleted_at IS NULL`,
  );
  return rows.map((row) => ({
    id: row.id,
    data: row.data,
    createdAt: row.created_at,
    updatedAt: row.updated_at,
    tagIds: row.tag_ids ? row.tag_ids.split(',') : [],
  }));
}

export async function insertCredential(data: string, tagIds: readonly string[]): Promise<string> {
  const id = newId();
  await getDatabase().execute(
    'INSERT INTO credentials (id, data, created_at, updated_at) VALUES ($1, $2, $3, $3)',
    [id, data, nowMs()],
  );
  await setEntityTags('credential_tags', id, tagIds);
  return id;
}

/** Fails when the credential is gone, so a save never reports success for a deleted record. */
export async function updateCredential(id: string, data: string, tagIds: readonly string[]): Promise<void> {
  const { rowsAffected } = await getDatabase().execute(
    'UPDATE credentials SET data = $1, updated_at = $2 WHERE id = $3 AND deleted_at IS NULL',
    [data, nowMs(), id],
  );
  if (rowsAffected === 0) throw new Error('Запись не найдена: возможно, её удалили');
  await setEntityTags('credential_tags', id, tagIds);
}

/** The encrypted text goes with the row: a deleted record keeps nothing to decrypt. */
export async function deleteCredentialRow(id: string): Promise<void> {
  const now = nowMs();
  await getDatabase().execute(
    "UPDATE credentials SET data = '', deleted_at = $1, updated_at = $1 WHERE id = $2 AND deleted_at IS NULL",
    [now, id],
  );
  await clearEntityTags('credential_tags', id, now);
}
