export type StrengthLevel = 0 | 1 | 2 | 3 | 4;

export const STRENGTH_LEVELS: readonly { label: string; color: string }[] = [
  { label: 'Очень слабый', color: '#e5484d' },
  { label: 'Слабый', color: '#f76b15' },
  { label: 'Средний', color: '#ffc53d' },
  { label: 'Надёжный', color: '#30a46c' },
  { label: 'Очень надёжный', color: '#30a46c' },
];

const MIN_STRONG_LENGTH = 8;

function isLower(code: number): boolean {
  // a–z, а–я, ё
  return (code >= 0x61 && code <= 0x7a) || (code >= 0x430 && code <= 0x44f) || code === 0x451;
}

function isUpper(code: number): boolean {
  // A–Z, А–Я, Ё
  return (code >= 0x41 && code <= 0x5a) || (code >= 0x410 && code <= 0x42f) || code === 0x401;
}

function isDigit(code: number): boolean {
  return code >= 0x30 && code <= 0x39;
}

/**
 * A rough estimate in five levels: the character classes present give the pool, and repeats and
 * runs such as "aaa", "abc" or "321" count a quarter each. Lengths are in UTF-16 code units.
 */
export function passwordStrength(password: string): StrengthLevel {
  if (password === '') return 0;
  let lower = false;
  let upper = false;
  let digit = false;
  let other = false;
  let effectiveLength = 0;
  let previous = -2;
  for (let i = 0; i < password.length; i++) {
    const code = password.charCodeAt(i);
    if (isLower(code)) lower = true;
    else if (isUpper(code)) upper = true;
    else if (isDigit(code)) digit = true;
    else other = true;
    effectiveLength += i > 0 && Math.abs(code - previous) <= 1 ? 0.25 : 1;
    previous = code;
  }
  const pool = (lower ? 26 : 0) + (upper ? 26 : 0) + (digit ? 10 : 0) + (other ? 32 : 0);
  const bits = effectiveLength * Math.log2(Math.max(pool, 2));
  if (password.length < MIN_STRONG_LENGTH || bits < 28) return 0;
  if (bits < 40) return 1;
  if (bits < 60) return 2;
  if (bits < 80) return 3;
  return 4;
}

/** Weak passwords are flagged on the passwords page. */
export function isWeakPassword(password: string): boolean {
  return passwordStrength(password) <= 1;
}
