import { getDatabase } from '../data';

/** A folder to insert: id, parent, name and position among its siblings. */
export type FolderSeed = [id: string, parentId: string | null, name: string, sortOrder: number];

/** Inserts live folders stamped at time 1, straight into the open database. */
export async function seedFolders(folders: readonly FolderSeed[]): Promise<void> {
  for (const [id, parentId, name, sortOrder] of folders) {
    await getDatabase().execute(
      'INSERT INTO folders (id, parent_id, name, sort_order, created_at, updated_at) VALUES ($1, $2, $3, $4, 1, 1)',
      [id, parentId, name, sortOrder],
    );
  }
}
