import { createCipheriv } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import {
  decryptFromText,
  decryptText,
  deriveWrappingKey,
  encryptText,
  encryptToText,
  fromBase64,
  importDataKey,
  rawKeyOf,
  rawRecord,
  sealWithIv,
  toBase64,
  unwrapKey,
  wrapKey,
  type VaultRecord,
} from './vaultCrypto';

const hex = (text: string) => Uint8Array.from(Buffer.from(text, 'hex'));
const ascii = (text: string) => new TextEncoder().encode(text);
const b64 = (text: string) => Buffer.from(text, 'hex').toString('base64');

// AES-256-GCM test cases 13 to 15 of the GCM submission to NIST (McGrew and Viega).
const GCM_VECTORS = [
  {
    name: 'case 13, empty',
    key: '00'.repeat(32),
    iv: '00'.repeat(12),
    plain: '',
    sealed: '530f8afbc74536b9a963b4f1c4cb738b',
  },
  {
    name: 'case 14, one zero block',
    key: '00'.repeat(32),
    iv: '00'.repeat(12),
    plain: '00'.repeat(16),
    sealed: 'cea7403d4d606b6e074ec5d3baf39d18' + 'd0d1c8a799996bf0265b98b5d48ab919',
  },
  {
    name: 'case 15, four blocks',
    key: 'feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308',
    iv: 'cafebabefacedbaddecaf888',
    plain:
      'd9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72' +
      '1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255',
    sealed:
      '522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa' +
      '8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad' +
      'b094dac5d93471bdec1a502270e3cc6c',
  },
];

describe('AES-256-GCM text format', () => {
  it.each(GCM_VECTORS)('$name: seals to the published output and opens it again', async (vector) => {
    const key = await importDataKey(hex(vector.key));
    const text = await sealWithIv(key, hex(vector.plain), hex(vector.iv));
    expect(text).toBe(`v1.${b64(vector.iv)}.${b64(vector.sealed)}`);
    expect(Buffer.from(await decryptFromText(key, text)).toString('hex')).toBe(vector.plain);
  });

  it('gives two different texts for the same bytes, both opening to them', async () => {
    const key = await importDataKey(hex('11'.repeat(32)));
    const first = await encryptText(key, 'пароль');
    const second = await encryptText(key, 'пароль');
    expect(first).not.toBe(second);
    expect(first.split('.')[1]).not.toBe(second.split('.')[1]);
    expect([await decryptText(key, first), await decryptText(key, second)]).toEqual(['пароль', 'пароль']);
  });

  it.each([
    { what: 'another version', text: (good: string) => good.replace(/^v1\./, 'v2.') },
    { what: 'no version', text: (good: string) => good.slice(3) },
    { what: 'an empty IV', text: (good: string) => `v1..${good.split('.')[2] ?? ''}` },
    { what: 'no ciphertext', text: (good: string) => good.split('.').slice(0, 2).join('.') },
    { what: 'an IV that is not Base64', text: (good: string) => good.replace(/^v1\.[^.]+/, 'v1.@@@@') },
    { what: 'an IV of the wrong length', text: (good: string) => good.replace(/^v1\.[^.]+/, 'v1.AAAA') },
    { what: 'a raw key record', text: () => `raw.${'A'.repeat(43)}=` },
  ])('refuses $what as an unknown format', async ({ text }) => {
    const key = await importDataKey(hex('22'.repeat(32)));
    const good = await encryptToText(key, ascii('секрет'));
    await expect(decryptFromText(key, text(good))).rejects.toThrow('Неизвестный формат шифротекста');
  });

  it('fails on the tag under another key or after one flipped bit', async () => {
    const key = await importDataKey(hex('33'.repeat(32)));
    const other = await importDataKey(hex('34'.repeat(32)));
    const good = await encryptToText(key, ascii('секрет'));
    await expect(decryptFromText(other, good)).rejects.toThrow();

    const [version, iv, sealed = ''] = good.split('.');
    const damaged = fromBase64(sealed);
    damaged[0] = (damaged[0] ?? 0) ^ 1;
    await expect(decryptFromText(key, `${version ?? ''}.${iv ?? ''}.${toBase64(damaged)}`)).rejects.toThrow();
  });
});

describe('PBKDF2-HMAC-SHA-256 wrapping key', () => {
  // RFC 7914, section 11: the first 32 bytes of each 64-byte output are the AES key.
  it.each([
    {
      password: 'passwd',
      salt: 'salt',
      iterations: 1,
      key: '55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc',
    },
    {
      password: 'Password',
      salt: 'NaCl',
      iterations: 80_000,
      key: '4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56',
    },
  ])('derives the RFC 7914 key from "$password" and "$salt" ($iterations iterations)', async (vector) => {
    const derived = await deriveWrappingKey(vector.password, ascii(vector.salt), vector.iterations);
    const iv = hex('0102030405060708090a0b0c');
    const plain = ascii('known plaintext');
    // The derived key cannot be exported, so it is compared by what it encrypts.
    const cipher = createCipheriv('aes-256-gcm', Buffer.from(vector.key, 'hex'), iv);
    const expected = Buffer.concat([cipher.update(plain), cipher.final(), cipher.getAuthTag()]);
    expect(await sealWithIv(derived, plain, iv)).toBe(`v1.${toBase64(iv)}.${expected.toString('base64')}`);
  });
});

describe('wrapping the data key', () => {
  const keyBytes = () => hex('5a'.repeat(16) + 'a5'.repeat(16));

  it('unwraps with the right password only, with a fresh salt for every wrap', async () => {
    const first = await wrapKey('верный пароль', keyBytes(), 1000);
    const second = await wrapKey('верный пароль', keyBytes(), 1000);
    expect(first.iterations).toBe(1000);
    expect(fromBase64(first.salt)).toHaveLength(16);
    expect(first.salt).not.toBe(second.salt);
    expect(first.wrappedKey).toMatch(/^v1\./);

    expect(await unwrapKey('верный пароль', first)).toEqual(keyBytes());
    expect(await unwrapKey('неверный пароль', first)).toBeNull();
  });

  it.each<{ what: string; record: VaultRecord }>([
    {
      what: 'a wrapped key in an unknown format',
      record: { salt: 'AAAAAAAAAAAAAAAAAAAAAA==', iterations: 1000, wrappedKey: 'v2.AAAA.AAAA' },
    },
    { what: 'a raw record', record: rawRecord(new Uint8Array(32)) },
  ])('counts $what as a wrong password', async ({ record }) => {
    expect(await unwrapKey('пароль', record)).toBeNull();
  });

  it('stores a raw key as "raw." and Base64 and reads it back', () => {
    const record = rawRecord(keyBytes());
    expect(record).toEqual({ salt: '', iterations: 0, wrappedKey: `raw.${toBase64(keyBytes())}` });
    expect(rawKeyOf(record)).toEqual(keyBytes());
  });

  it.each<{ what: string; record: VaultRecord }>([
    {
      what: 'a protected record',
      record: { salt: 'AAAAAAAAAAAAAAAAAAAAAA==', iterations: 600_000, wrappedKey: 'v1.AAAA.AAAA' },
    },
    {
      what: 'an unprotected record without the prefix',
      record: { salt: '', iterations: 0, wrappedKey: 'v1.AAAA.AAAA' },
    },
  ])('refuses to read the raw key of $what', ({ record }) => {
    expect(() => rawKeyOf(record)).toThrow('Хранилище защищено мастер-паролем');
  });
});
