import { getDatabase, newId, nowMs } from '../data';

/** Inserts an empty note and returns its id; one clock reading keeps `created_at` = `updated_at`. */
export async function createNote(folderId: string | null = null, title = ''): Promise<string> {
  const id = newId();
  const now = nowMs();
  await getDatabase().execute(
    "INSERT INTO notes (id, folder_id, title, content, created_at, updated_at) VALUES ($1, $2, $3, '', $4, $4)",
    [id, folderId, title, now],
  );
  return id;
}
