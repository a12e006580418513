import { create } from 'zustand';
import type { Credential } from './credentials';

export type VaultStatus = 'loading' | 'setup' | 'locked' | 'unlocked';

export interface VaultState {
  /** "loading" until the vault row was first looked at. */
  status: VaultStatus;
  isProtected: boolean;
  /** The data key, present only while unlocked; it cannot be exported from the key object. */
  key: CryptoKey | null;
  /** The decrypted credentials; empty unless unlocked. */
  items: Credential[];
}

const INITIAL_STATE: VaultState = { status: 'loading', isProtected: true, key: null, items: [] };

/** One vault for the whole application, kept across page changes until it locks. */
export const useVaultStore = create<VaultState>()(() => INITIAL_STATE);

/** Test-only: back to the state at start-up, as if the application had started again. */
export function resetVaultStoreForTests(): void {
  useVaultStore.setState(INITIAL_STATE, true);
}
