export const CIPHERTEXT_VERSION = 'v1';
export const PBKDF2_ITERATIONS = 600_000;
export const RAW_KEY_PREFIX = 'raw.';
export const UNKNOWN_CIPHERTEXT = 'Неизвестный формат шифротекста';
export const VAULT_IS_PROTECTED = 'Хранилище защищено мастер-паролем';

const KEY_BYTES = 32;
const SALT_BYTES = 16;
const IV_BYTES = 12;
const TAG_BYTES = 16;

/** The stored protection of the data key: wrapped under a master password, or raw when `iterations` is 0. */
export interface VaultRecord {
  /** Base64 of the salt; empty for a raw record. */
  salt: string;
  iterations: number;
  wrappedKey: string;
}

type Bytes = Uint8Array<ArrayBuffer>;

export function randomBytes(count: number): Bytes {
  return crypto.getRandomValues(new Uint8Array(count));
}

/** 32 fresh random bytes; the caller zeroes them once the key object is made. */
export function newDataKeyBytes(): Bytes {
  return randomBytes(KEY_BYTES);
}

// Chunked, so a long record never hits the argument limit of fromCharCode.
export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let start = 0; start < bytes.length; start += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(start, start + 0x8000));
  }
  return btoa(binary);
}

const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

/** Standard alphabet with padding only; anything else is not ours and is refused. */
export function fromBase64(text: string): Bytes {
  if (!BASE64.test(text)) throw new Error(UNKNOWN_CIPHERTEXT);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** The data key as a key object that cannot be read back out; the caller zeroes `bytes`. */
export function importDataKey(bytes: Bytes): Promise<CryptoKey> {
  return crypto.subtle.importKey('raw', bytes, { name: 'AES-GCM' }, false, ['encrypt', 'decrypt']);
}

/** PBKDF2-HMAC-SHA-256 over the UTF-8 password, giving a 256-bit AES-GCM key. */
export async function deriveWrappingKey(
  password: string,
  salt: Bytes,
  iterations: number,
): Promise<CryptoKey> {
  const secret = new TextEncoder().encode(password);
  try {
    const base = await crypto.subtle.importKey('raw', secret, 'PBKDF2', false, ['deriveKey']);
    return await crypto.subtle.deriveKey(
      { name: 'PBKDF2', hash: 'SHA-256', salt, iterations },
      base,
      { name: 'AES-GCM', length: 256 },
      false,
      ['encrypt', 'decrypt'],
    );
  } finally {
    secret.fill(0);
  }
}

/** Encrypts under a given IV. Only tests pass one: every real encryption draws a fresh IV. */
export async function sealWithIv(key: CryptoKey, bytes: Bytes, iv: Bytes): Promise<string> {
  const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, bytes));
  return `${CIPHERTEXT_VERSION}.${toBase64(iv)}.${toBase64(sealed)}`;
}

/** "v1.<IV>.<ciphertext and tag>", both parts Base64, with a fresh 12-byte IV. */
export function encryptToText(key: CryptoKey, bytes: Bytes): Promise<string> {
  return sealWithIv(key, bytes, randomBytes(IV_BYTES));
}

/** Fails with UNKNOWN_CIPHERTEXT for a text not in the "v1" form, and on a failing tag. */
export async function decryptFromText(key: CryptoKey, text: string): Promise<Bytes> {
  const [version, ivText, sealedText] = text.split('.');
  if (version !== CIPHERTEXT_VERSION || !ivText || !sealedText) throw new Error(UNKNOWN_CIPHERTEXT);
  const iv = fromBase64(ivText);
  const sealed = fromBase64(sealedText);
  if (iv.length !== IV_BYTES || sealed.length < TAG_BYTES) throw new Error(UNKNOWN_CIPHERTEXT);
  try {
    return new Uint8Array(await crypto.subtle.decrypt({ name: 'AES-GCM', iv }, key, sealed));
  } catch (error) {
    throw new Error('Не удалось расшифровать: неверный ключ или повреждённые данные', { cause: error });
  }
}

export async function encryptText(key: CryptoKey, text: string): Promise<string> {
  const plain = new TextEncoder().encode(text);
  try {
    return await encryptToText(key, plain);
  } finally {
    plain.fill(0);
  }
}

export async function decryptText(key: CryptoKey, ciphertext: string): Promise<string> {
  const plain = await decryptFromText(key, ciphertext);
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(plain);
  } finally {
    plain.fill(0);
  }
}

export function isProtectedRecord(record: VaultRecord): boolean {
  return record.iterations > 0;
}

/** The data key wrapped under a new salt and the given iteration count. */
export async function wrapKey(
  password: string,
  keyBytes: Bytes,
  iterations: number = PBKDF2_ITERATIONS,
): Promise<VaultRecord> {
  const salt = randomBytes(SALT_BYTES);
  const wrappingKey = await deriveWrappingKey(password, salt, iterations);
  return { salt: toBase64(salt), iterations, wrappedKey: await encryptToText(wrappingKey, keyBytes) };
}

/** The data key's bytes, or null for a wrong password or a record that is not a wrapped key. */
export async function unwrapKey(password: string, record: VaultRecord): Promise<Bytes | null> {
  if (!isProtectedRecord(record)) return null;
  try {
    const wrappingKey = await deriveWrappingKey(password, fromBase64(record.salt), record.iterations);
    const bytes = await decryptFromText(wrappingKey, record.wrappedKey);
    if (bytes.length === KEY_BYTES) return bytes;
    bytes.fill(0);
    return null;
  } catch {
    return null;
  }
}

export function rawRecord(keyBytes: Uint8Array): VaultRecord {
  return { salt: '', iterations: 0, wrappedKey: RAW_KEY_PREFIX + toBase64(keyBytes) };
}

export function rawKeyOf(record: VaultRecord): Bytes {
  if (isProtectedRecord(record) || !record.wrappedKey.startsWith(RAW_KEY_PREFIX)) {
    throw new Error(VAULT_IS_PROTECTED);
  }
  const bytes = fromBase64(record.wrappedKey.slice(RAW_KEY_PREFIX.length));
  if (bytes.length !== KEY_BYTES) {
    bytes.fill(0);
    throw new Error('Ключ хранилища повреждён');
  }
  return bytes;
}
