import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../data';
import { closeDialog, useDialogStore } from '../shared';
import { stopAutoLock } from './autoLock';
import { deleteCredential, reloadCredentials, saveCredential } from './credentialActions';
import type { CredentialData } from './credentials';
import { createVault, initVault, lockVault } from './vaultActions';
import { decryptText, encryptText, importDataKey } from './vaultCrypto';
import { resetVaultStoreForTests, useVaultStore } from './vaultStore';

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:vault-credentials.db'));
});

beforeEach(async () => {
  for (const table of ['vault', 'credentials', 'credential_tags', 'tags']) {
    await getDatabase().execute(`DELETE FROM ${table}`);
  }
  stopAutoLock();
  resetVaultStoreForTests();
  await initVault();
  // Unprotected, so that no test waits for a 600,000-iteration key derivation.
  await createVault(null);
});

afterEach(() => {
  vi.restoreAllMocks();
});

const state = () => useVaultStore.getState();

const github: CredentialData = {
  title: 'GitHub',
  login: 'me@example.com',
  password: ' с пробелами ',
  fields: [
    { id: 'f1', kind: 'url', label: 'Сайт', value: 'github.com' },
    { id: 'f2', kind: 'secret', label: 'Коды', value: '1234-5678' },
  ],
  notes: 'вопрос',
};

async function seedTags(...ids: string[]) {
  for (const id of ids) {
    await getDatabase().execute('INSERT INTO tags (id, name, created_at, updated_at) VALUES ($1, $1, 1, 1)', [
      id,
    ]);
  }
}

async function storedRow(id: string) {
  const [row] = await getDatabase().select<{ data: string; deleted_at: number | null }>(
    'SELECT data, deleted_at FROM credentials WHERE id = $1',
    [id],
  );
  return row;
}

describe('saveCredential', () => {
  it('stores the record encrypted, keys in order, and lists it with its tags', async () => {
    await seedTags('work', 'home');
    const id = await saveCredential(github, ['work', 'home']);

    const row = await storedRow(id);
    expect(row?.data).toMatch(/^v1\./);
    expect(row?.data).not.toContain('GitHub');
    const key = state().key;
    if (!key || !row) throw new Error('no key or row');
    expect(await decryptText(key, row.data)).toBe(
      '{"title":"GitHub","login":"me@example.com","password":" с пробелами ",' +
        '"fields":[{"id":"f1","kind":"url","label":"Сайт","value":"github.com"},' +
        '{"id":"f2","kind":"secret","label":"Коды","value":"1234-5678"}],"notes":"вопрос"}',
    );
    const [item, ...others] = state().items;
    expect(others).toEqual([]);
    expect(item).toMatchObject({ ...github, id });
    expect([...(item?.tagIds ?? [])].sort()).toEqual(['home', 'work']);
  });

  it('updates in place, with the new tags only', async () => {
    await seedTags('work', 'home');
    const id = await saveCredential(github, ['work']);
    expect(await saveCredential({ ...github, title: 'Рабочий GitHub' }, ['home'], id)).toBe(id);
    expect(state().items.map((item) => [item.id, item.title, item.tagIds])).toEqual([
      [id, 'Рабочий GitHub', ['home']],
    ]);
  });

  it('fails with "Хранилище закрыто" once the vault has locked, writing nothing', async () => {
    useVaultStore.setState({ isProtected: true });
    lockVault();
    await expect(saveCredential(github, [])).rejects.toThrow('Хранилище закрыто');
    expect(await getDatabase().select('SELECT id FROM credentials')).toEqual([]);
  });

  it('refuses to update a credential deleted in the meantime', async () => {
    const id = await saveCredential(github, []);
    await getDatabase().execute('UPDATE credentials SET deleted_at = 1 WHERE id = $1', [id]);
    await expect(saveCredential(github, [], id)).rejects.toThrow();
    expect((await storedRow(id))?.deleted_at).toBe(1);
  });
});

describe('reloadCredentials', () => {
  it('leaves out rows it cannot decrypt, naming only their ids, and keeps them stored', async () => {
    const good = await saveCredential(github, []);
    const foreignKey = await importDataKey(new Uint8Array(32).fill(7));
    const rows: [string, string][] = [
      ['v2-row', 'v2.AAAAAAAAAAAAAAAA.AAAAAAAAAAAAAAAAAAAAAA=='],
      ['foreign-row', await encryptText(foreignKey, '{"title":"чужое"}')],
      ['not-json-row', await encryptText(state().key as CryptoKey, 'не JSON')],
    ];
    for (const [id, data] of rows) {
      await getDatabase().execute(
        'INSERT INTO credentials (id, data, created_at, updated_at) VALUES ($1, $2, 1, 1)',
        [id, data],
      );
    }
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);

    await reloadCredentials();

    expect(state().items.map((item) => item.id)).toEqual([good]);
    expect(warn.mock.calls.map((call) => call.join(' ')).sort()).toEqual([
      'Не удалось расшифровать запись foreign-row',
      'Не удалось расшифровать запись not-json-row',
      'Не удалось расшифровать запись v2-row',
    ]);
    expect(await getDatabase().select('SELECT id FROM credentials WHERE deleted_at IS NULL')).toHaveLength(4);
  });

  it('drops a load that finishes after the vault locked', async () => {
    await saveCredential(github, []);
    useVaultStore.setState({ isProtected: true, items: [] });
    const loading = reloadCredentials();
    lockVault();
    await loading;
    expect(state()).toMatchObject({ status: 'locked', items: [] });
  });
});

describe('deleteCredential', () => {
  async function answer(confirmed: boolean) {
    const request = await vi.waitFor(() => {
      const shown = useDialogStore.getState().request;
      if (!shown) throw new Error('no dialog yet');
      return shown;
    });
    closeDialog(confirmed);
    return request;
  }

  it('asks by name, then empties the row and takes its tags off', async () => {
    await seedTags('work');
    const id = await saveCredential({ ...github, title: '' }, ['work']);
    const [credential] = state().items;
    if (!credential) throw new Error('not saved');

    const kept = deleteCredential(credential);
    expect(await answer(false)).toMatchObject({ title: 'Удалить «github.com»?' });
    expect(await kept).toBe(false);
    expect(state().items).toHaveLength(1);

    const deleted = deleteCredential(credential);
    expect(await answer(true)).toMatchObject({
      message: 'Логин, пароль и все поля будут удалены без возможности восстановления.',
      confirmLabel: 'Удалить',
      danger: true,
    });
    expect(await deleted).toBe(true);
    expect(state().items).toEqual([]);
    const deletedRow = await storedRow(id);
    expect(deletedRow?.data).toBe('');
    expect(deletedRow?.deleted_at).not.toBeNull();
    expect(
      await getDatabase().select(
        'SELECT tag_id FROM credential_tags WHERE credential_id = $1 AND deleted_at IS NULL',
        [id],
      ),
    ).toEqual([]);
  });
});
