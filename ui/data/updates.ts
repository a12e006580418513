import { getDatabase, type Database } from './database';
import { invokeHost } from './invokeHost';

/** The update manifest as the host hands it back: always these five members. */
export interface UpdateManifest {
  version: string;
  notes: string;
  pub_date: string;
  url: string;
  signature: string;
}

/**
 * Asks the host whether the manifest at `manifestUrl` offers a newer version. An empty address
 * means the host's own: the one it was built with, or NOCTAVO_UPDATE_URL for that run.
 */
export function checkUpdate(manifestUrl: string): Promise<UpdateManifest | null> {
  return invokeHost<UpdateManifest | null>('update_check', { manifestUrl });
}

/** On success the host starts the new program and exits, so this never resolves then. */
export async function installUpdateFromManifest(manifest: UpdateManifest): Promise<void> {
  await invokeHost<null>('update_install', { manifest });
}

/** The host checks the name, prunes the folder to the four newest backups and names the file. */
export function backupPath(name: string): Promise<string> {
  return invokeHost<string>('backup_path', { name });
}

/** "2026-11-02T10-15-30-123Z_v0.5.0.db": names of one version sort by time as plain text. */
export function backupFileName(version: string, now: Date = new Date()): string {
  return `${now.toISOString().replace(/[:.]/g, '-')}_v${version}.db`;
}

/** A compacted copy of the whole database in the backups folder; returns where it went. */
export async function makePreUpdateBackup(
  version: string,
  db: Database = getDatabase(),
  now: Date = new Date(),
): Promise<string> {
  const path = await backupPath(backupFileName(version, now));
  await db.execute('VACUUM INTO $1', [path]);
  return path;
}
