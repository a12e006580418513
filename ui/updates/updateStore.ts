import { create } from 'zustand';
import { checkUpdate, installUpdateFromManifest, makePreUpdateBackup, type UpdateManifest } from '../data';

/** Empty: the host's own address, the one it was built with or NOCTAVO_UPDATE_URL for that run. */
export const UPDATE_MANIFEST_URL = '';
export const FIRST_CHECK_DELAY_MS = 5_000;
export const CHECK_INTERVAL_MS = 360 * 60_000;

export type UpdateStatus = 'idle' | 'checking' | 'installing';

export interface UpdateStore {
  currentVersion: string;
  status: UpdateStatus;
  available: UpdateManifest | null;
  error: string | null;
  checkedAt: number | null;
  whatsNewOpen: boolean;
}

export const useUpdateStore = create<UpdateStore>(() => ({
  currentVersion: '',
  status: 'idle',
  available: null,
  error: null,
  checkedAt: null,
  whatsNewOpen: false,
}));

function errorText(reason: unknown): string {
  return reason instanceof Error ? reason.message : String(reason);
}

/** Does nothing unless idle, so the scheduled and the manual check never overlap or meet an install. */
export async function checkForUpdates(): Promise<void> {
  if (useUpdateStore.getState().status !== 'idle') return;
  useUpdateStore.setState({ status: 'checking', error: null });
  try {
    const available = await checkUpdate(UPDATE_MANIFEST_URL);
    useUpdateStore.setState({ status: 'idle', available, checkedAt: Date.now() });
  } catch (reason) {
    useUpdateStore.setState({ status: 'idle', error: errorText(reason) });
  }
}

/** Backs the database up first; without a backup nothing is installed. */
export async function installUpdate(manifest: UpdateManifest): Promise<void> {
  if (useUpdateStore.getState().status === 'installing') return;
  useUpdateStore.setState({ status: 'installing', error: null });
  try {
    await makePreUpdateBackup(useUpdateStore.getState().currentVersion);
    await installUpdateFromManifest(manifest);
  } catch (reason) {
    useUpdateStore.setState({ status: 'idle', error: errorText(reason) });
  }
}

export function setWhatsNewOpen(whatsNewOpen: boolean): void {
  useUpdateStore.setState({ whatsNewOpen });
}
