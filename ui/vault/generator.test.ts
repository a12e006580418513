import { describe, expect, it } from 'vitest';
import {
  DEFAULT_GENERATOR_OPTIONS,
  DIGIT_ALPHABET,
  generatePassword,
  LOWER_ALPHABET,
  randomBelow,
  SYMBOL_ALPHABET,
  UPPER_ALPHABET,
} from './generator';

/** Pearson's statistic of observed counts against equal expected counts. */
function chiSquare(counts: readonly number[]): number {
  const total = counts.reduce((sum, count) => sum + count, 0);
  const expected = total / counts.length;
  return counts.reduce((sum, count) => sum + (count - expected) ** 2 / expected, 0);
}

describe('randomBelow', () => {
  it('stays below n and is uniform over 0 … n − 1', () => {
    const counts = new Array<number>(26).fill(0);
    for (let i = 0; i < 100_000; i++) {
      const value = randomBelow(25);
      counts[value] = (counts[value] ?? 0) + 1;
    }
    expect(counts.length).toBe(26);
    expect(counts.pop()).toBe(0);
    // 24 degrees of freedom: 60 is exceeded by chance about once in 20,000 runs.
    expect(chiSquare(counts)).toBeLessThan(60);
  });

  it('draws again instead of folding the top of the word range onto small results', () => {
    // With n = 3·2^30 a plain modulo would return the lowest third twice as often as the others.
    const n = 3 * 2 ** 30;
    const thirds = [0, 0, 0];
    for (let i = 0; i < 30_000; i++) {
      const third = Math.floor(randomBelow(n) / 2 ** 30);
      thirds[third] = (thirds[third] ?? 0) + 1;
    }
    // 2 degrees of freedom: 25 is exceeded by chance about once in 250,000 runs.
    expect(chiSquare(thirds)).toBeLessThan(25);
  });

  it('rejects words at or above the largest multiple of n and uses the next one', () => {
    const words = [2 ** 32 - 1, 4_294_967_275, 4_294_967_274];
    const next = () => words.shift() ?? 0;
    // 4,294,967,275 = 171,798,691 · 25 is the first rejected word.
    expect(randomBelow(25, next)).toBe(4_294_967_274 % 25);
    expect(words).toEqual([]);
  });

  it.each([0, -1, 2.5, 2 ** 32 + 1, Number.NaN])('refuses n = %s', (n) => {
    expect(() => randomBelow(n)).toThrow(RangeError);
  });
});

const CONFUSABLE = /[lIO01]/;

function classesOf(password: string) {
  return {
    lower: Array.from(password).some((c) => LOWER_ALPHABET.includes(c)),
    upper: Array.from(password).some((c) => UPPER_ALPHABET.includes(c)),
    digits: Array.from(password).some((c) => DIGIT_ALPHABET.includes(c)),
    symbols: Array.from(password).some((c) => SYMBOL_ALPHABET.includes(c)),
  };
}

describe('generatePassword', () => {
  it('keeps every class switched on, never a confusable character, at the asked length', () => {
    for (let i = 0; i < 2000; i++) {
      const password = generatePassword({ length: 8, upper: true, digits: true, symbols: true });
      expect(password).toHaveLength(8);
      expect(password).not.toMatch(CONFUSABLE);
      expect(classesOf(password)).toEqual({ lower: true, upper: true, digits: true, symbols: true });
    }
  });

  it.each([
    { upper: false, digits: false, symbols: false },
    { upper: true, digits: false, symbols: false },
    { upper: false, digits: true, symbols: false },
    { upper: false, digits: false, symbols: true },
  ])('uses exactly the classes switched on: %o', (switches) => {
    const pool =
      LOWER_ALPHABET +
      (switches.upper ? UPPER_ALPHABET : '') +
      (switches.digits ? DIGIT_ALPHABET : '') +
      (switches.symbols ? SYMBOL_ALPHABET : '');
    for (let i = 0; i < 300; i++) {
      const password = generatePassword({ length: 8, ...switches });
      expect(password).toHaveLength(8);
      expect(Array.from(password).every((c) => pool.includes(c))).toBe(true);
      expect(classesOf(password)).toEqual({ lower: true, ...switches });
    }
  });

  it('is never shorter than the number of classes in use', () => {
    expect(generatePassword({ length: 2, upper: true, digits: true, symbols: true })).toHaveLength(4);
  });

  it('shuffles the guaranteed characters away from the front', () => {
    // Without the shuffle every password would start with its lower-case letter.
    const firsts = new Set<string>();
    for (let i = 0; i < 200; i++) {
      const [first = ''] = generatePassword(DEFAULT_GENERATOR_OPTIONS);
      firsts.add(LOWER_ALPHABET.includes(first) ? 'lower' : 'other');
    }
    expect(firsts).toEqual(new Set(['lower', 'other']));
  });
});
