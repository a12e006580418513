import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { isAutoLockRunning, stopAutoLock } from './autoLock';
import { saveCredential } from './credentialActions';
import type { CredentialData } from './credentials';
import {
  changeMasterPassword,
  createVault,
  initVault,
  lockVault,
  removeMasterPassword,
  setMasterPassword,
  unlockVault,
} from './vaultActions';
import { fromBase64, PBKDF2_ITERATIONS } from './vaultCrypto';
import { resetVaultStoreForTests, useVaultStore } from './vaultStore';

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:vault-actions.db'));
});

beforeEach(async () => {
  for (const table of ['vault', 'credentials', 'credential_tags'])
    await getDatabase().execute(`DELETE FROM ${table}`);
  stopAutoLock();
  resetVaultStoreForTests();
});

interface StoredVault {
  salt: string;
  iterations: number;
  wrapped_key: string;
}

async function storedVault(): Promise<StoredVault | undefined> {
  const [row] = await getDatabase().select<StoredVault>('SELECT salt, iterations, wrapped_key FROM vault');
  return row;
}

const storedCredentials = () =>
  getDatabase().select('SELECT id, data, created_at, updated_at, deleted_at FROM credentials ORDER BY id');

const entry = (title: string, password: string): CredentialData => ({
  title,
  login: `${title}@example.com`,
  password,
  fields: [],
  notes: '',
});

/** As at a new start of the application: nothing in memory, the database as it was left. */
async function restart() {
  stopAutoLock();
  resetVaultStoreForTests();
  await initVault();
}

function expectRawRecord(row: StoredVault | undefined) {
  expect(row?.salt).toBe('');
  expect(row?.iterations).toBe(0);
  expect(row?.wrapped_key).toMatch(/^raw\./);
}

const state = () => useVaultStore.getState();
const titles = () =>
  state()
    .items.map((item) => item.title)
    .sort();

describe('creating and opening the vault', () => {
  it('finds no vault on a new database and asks for set-up', async () => {
    await initVault();
    expect(state().status).toBe('setup');
  });

  it('with a master password: a wrapped key, unlocked at once, locked on the next start', async () => {
    await initVault();
    await createVault('правильный пароль');

    const row = await storedVault();
    expect(row?.iterations).toBe(PBKDF2_ITERATIONS);
    expect(fromBase64(row?.salt ?? '')).toHaveLength(16);
    expect(row?.wrapped_key).toMatch(/^v1\.[A-Za-z0-9+/=]+\.[A-Za-z0-9+/=]+$/);
    expect(state()).toMatchObject({ status: 'unlocked', isProtected: true, items: [] });
    expect(isAutoLockRunning()).toBe(true);

    await restart();
    expect(state()).toMatchObject({ status: 'locked', isProtected: true, key: null });
  });

  it('without one: a raw key, and the vault opens by itself on the next start', async () => {
    await initVault();
    await createVault(null);
    await saveCredential(entry('Почта', 'x7#Lq9vT!mR2'), []);

    expectRawRecord(await storedVault());
    expect(isAutoLockRunning()).toBe(false);

    await restart();
    expect(state()).toMatchObject({ status: 'unlocked', isProtected: false });
    expect(titles()).toEqual(['Почта']);
    lockVault();
    expect(state().status).toBe('unlocked');
  });

  it('never writes a second key over a vault that exists, even when asked twice at once', async () => {
    await initVault();
    await Promise.all([createVault(null), createVault(null)]);
    const first = await storedVault();
    await saveCredential(entry('Банк', 'x7#Lq9vT!mR2'), []);

    // Another window created the vault after this one had looked.
    resetVaultStoreForTests();
    useVaultStore.setState({ status: 'setup' });
    await createVault(null);

    expect(await storedVault()).toEqual(first);
    expect(titles()).toEqual(['Банк']);
  });

  it('unlocks with the right password only; a wrong one writes nothing', async () => {
    await initVault();
    await createVault('правильный пароль');
    await saveCredential(entry('Банк', 'x7#Lq9vT!mR2'), []);
    lockVault();
    expect(state()).toMatchObject({ status: 'locked', key: null, items: [] });
    expect(isAutoLockRunning()).toBe(false);
    const before = await storedVault();

    expect(await unlockVault('неправильный пароль')).toBe(false);
    expect(state().status).toBe('locked');
    expect(await storedVault()).toEqual(before);

    expect(await unlockVault('правильный пароль')).toBe(true);
    expect(state().status).toBe('unlocked');
    expect(titles()).toEqual(['Банк']);
  });
});

// Each step derives a key with 600,000 iterations.
describe('master password changes re-wrap the same key', () => {
  it('set, change twice and remove leave every credential row byte for byte as it was', async () => {
    await initVault();
    await createVault(null);
    await saveCredential(entry('Банк', 'x7#Lq9vT!mR2'), []);
    await saveCredential(entry('Почта', 'Zq4$wE8!rT6y'), []);
    const rows = await storedCredentials();
    const raw = await storedVault();

    await setMasterPassword('первый пароль');
    const protectedRow = await storedVault();
    expect(protectedRow?.iterations).toBe(PBKDF2_ITERATIONS);
    expect(protectedRow?.wrapped_key).toMatch(/^v1\./);
    expect(protectedRow?.salt).not.toBe(raw?.salt);
    expect(state()).toMatchObject({ status: 'unlocked', isProtected: true });
    expect(isAutoLockRunning()).toBe(true);

    expect(await changeMasterPassword('не тот пароль', 'второй пароль')).toBe(false);
    expect(await storedVault()).toEqual(protectedRow);
    expect(await changeMasterPassword('первый пароль', 'второй пароль')).toBe(true);
    expect(await changeMasterPassword('второй пароль', 'третий пароль')).toBe(true);
    expect((await storedVault())?.salt).not.toBe(protectedRow?.salt);
    expect(state().status).toBe('unlocked');

    await restart();
    expect(await unlockVault('первый пароль')).toBe(false);
    expect(await unlockVault('второй пароль')).toBe(false);
    expect(await unlockVault('третий пароль')).toBe(true);
    expect(titles()).toEqual(['Банк', 'Почта']);

    expect(await removeMasterPassword('второй пароль')).toBe(false);
    expect(await removeMasterPassword('третий пароль')).toBe(true);
    expectRawRecord(await storedVault());
    expect(state()).toMatchObject({ status: 'unlocked', isProtected: false });
    expect(isAutoLockRunning()).toBe(false);

    expect(await storedCredentials()).toEqual(rows);
    await restart();
    expect(state().status).toBe('unlocked');
    expect(titles()).toEqual(['Банк', 'Почта']);
  }, 90_000);

  it('refuses to set a first master password over an existing one', async () => {
    await initVault();
    await createVault('правильный пароль');
    const before = await storedVault();
    await expect(setMasterPassword('другой пароль')).rejects.toThrow('Хранилище защищено мастер-паролем');
    expect(await storedVault()).toEqual(before);
  });
});
