import { describe, expect, it } from 'vitest';
import { hostToUnicode } from './punycode';

describe('hostToUnicode', () => {
  it.each([
    // Encoded by the URL parser makes of the Unicode names, checked against it below.
    ['xn--e1afmkfd.xn--p1ai', 'пример.рф'],
    // Cyrillic that reads as Latin under .com stays encoded: this one would show as "apple".
    ['mail.xn--80ak6aa92e.com', 'mail.xn--80ak6aa92e.com'],
    ['xn--80ak6aa92e.xn--p1ai', 'аррӏе.рф'],
    ['xn--mnchen-3ya.de', 'münchen.de'],
    ['example.com', 'example.com'],
    // Latin with one Cyrillic letter stays encoded.
    [new URL('https://gооgle.com').hostname, new URL('https://gооgle.com').hostname],
    ['xn--zz.example.com', 'xn--zz.example.com'],
  ])('%s → %s', (ascii, unicode) => {
    expect(hostToUnicode(ascii)).toBe(unicode);
  });

  it.each(['пример.рф', 'почта.яндекс.рф', 'почта.com', 'bücher.example', '中文.tw'])(
    'undoes the URL parser for %s',
    (name) => {
      expect(hostToUnicode(new URL(`https://${name}/`).hostname)).toBe(name);
    },
  );
});
