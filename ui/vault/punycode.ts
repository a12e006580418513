// RFC 3492 constants for IDNA.
const BASE = 36;
const T_MIN = 1;
const T_MAX = 26;
const SKEW = 38;
const DAMP = 700;
const INITIAL_BIAS = 72;
const INITIAL_N = 128;
const ACE_PREFIX = 'xn--';

function adapt(delta: number, points: number, first: boolean): number {
  let scaled = first ? Math.floor(delta / DAMP) : delta >> 1;
  scaled += Math.floor(scaled / points);
  let k = 0;
  while (scaled > ((BASE - T_MIN) * T_MAX) >> 1) {
    scaled = Math.floor(scaled / (BASE - T_MIN));
    k += BASE;
  }
  return k + Math.floor(((BASE - T_MIN + 1) * scaled) / (scaled + SKEW));
}

function digitOf(code: number): number {
  if (code >= 0x30 && code <= 0x39) return code - 22; // 0–9 are 26–35
  if (code >= 0x61 && code <= 0x7a) return code - 0x61;
  if (code >= 0x41 && code <= 0x5a) return code - 0x41;
  return BASE;
}

/** One label's Unicode form, or null when it is not valid Punycode. */
function decodeLabel(encoded: string): string | null {
  const split = encoded.lastIndexOf('-');
  const output = split > 0 ? Array.from(encoded.slice(0, split), (c) => c.codePointAt(0) ?? 0) : [];
  let n = INITIAL_N;
  let bias = INITIAL_BIAS;
  let i = 0;
  for (let index = split > 0 ? split + 1 : 0; index < encoded.length;) {
    const oldI = i;
    for (let w = 1, k = BASE; ; k += BASE) {
      if (index >= encoded.length) return null;
      const digit = digitOf(encoded.charCodeAt(index++));
      if (digit >= BASE) return null;
      i += digit * w;
      const t = k <= bias ? T_MIN : k >= bias + T_MAX ? T_MAX : k - bias;
      if (digit < t) break;
      w *= BASE - t;
      if (i > 0x10ffff * 64) return null;
    }
    bias = adapt(i - oldI, output.length + 1, oldI === 0);
    n += Math.floor(i / (output.length + 1));
    i %= output.length + 1;
    if (n > 0x10ffff) return null;
    output.splice(i++, 0, n);
  }
  return String.fromCodePoint(...output);
}

const CYRILLIC = /[\u0400-\u04ff\u0500-\u052f]/u;
const GREEK = /[\u0370-\u03ff]/u;
const LATIN_LETTER = /[a-z]/i;
// Cyrillic letters that pass for Latin ones in common fonts.
const LATIN_LOOKALIKES = new Set(Array.from('аеорсухіјѕһӏԁԛԝыъьҽпгѵѡ'));

/**
 * Whether a decoded label could pass for another name: Latin mixed with Cyrillic or Greek, or made only
 * of Cyrillic letters that look Latin under a top-level domain that is not Cyrillic ("аррӏе.com").
 * Such labels stay in their "xn--" form, as browsers show them.
 */
function isDeceptive(label: string, topLevel: string): boolean {
  if (LATIN_LETTER.test(label) && (CYRILLIC.test(label) || GREEK.test(label))) return true;
  const letters = Array.from(label).filter((c) => CYRILLIC.test(c));
  return letters.length > 0 && letters.every((c) => LATIN_LOOKALIKES.has(c)) && !CYRILLIC.test(topLevel);
}

/**
 * A host name as its owner writes it: "xn--" labels decoded, so "пример.рф" is not shown as
 * "xn--e1afmkfd.xn--p1ai". A label that does not decode, or could pass for another name, is kept.
 */
export function hostToUnicode(host: string): string {
  const labels = host.split('.');
  const decoded = labels.map((label) =>
    label.toLowerCase().startsWith(ACE_PREFIX) ? decodeLabel(label.slice(ACE_PREFIX.length)) : label,
  );
  const topLevel = decoded.at(-1) ?? '';
  return labels
    .map((label, index) => {
      const unicode = decoded[index];
      return unicode == null || isDeceptive(unicode, topLevel) ? label : unicode;
    })
    .join('.');
}
