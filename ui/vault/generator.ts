export interface GeneratorOptions {
  /** 8 to 64. */
  length: number;
  upper: boolean;
  digits: boolean;
  symbols: boolean;
}

export const DEFAULT_GENERATOR_OPTIONS: GeneratorOptions = {
  length: 20,
  upper: true,
  digits: true,
  symbols: true,
};

export const MIN_GENERATED_LENGTH = 8;
export const MAX_GENERATED_LENGTH = 64;

// Characters that read alike in common fonts (l and I, O and 0, 1) are left out.
export const LOWER_ALPHABET = 'abcdefghijkmnopqrstuvwxyz';
export const UPPER_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ';
export const DIGIT_ALPHABET = '23456789';
export const SYMBOL_ALPHABET = '!@#$%^&*-_=+?';

const WORD_RANGE = 2 ** 32;

// Words are fetched in batches: a call into the random source costs far more than one word.
const wordBatch = new Uint32Array(64);
let wordsLeft = 0;

/** One unsigned 32-bit word from the system's secure random source. */
export function secureRandomWord(): number {
  if (wordsLeft === 0) {
    crypto.getRandomValues(wordBatch);
    wordsLeft = wordBatch.length;
  }
  wordsLeft -= 1;
  const word = wordBatch[wordsLeft] ?? 0;
  // A word handed out is not left behind for whoever reads memory later.
  wordBatch[wordsLeft] = 0;
  return word;
}

/**
 * A uniform integer from 0 to n − 1. Words at or above the largest multiple of n are drawn again,
 * since taking them modulo n would favour the small results.
 */
export function randomBelow(n: number, nextWord: () => number = secureRandomWord): number {
  if (!Number.isInteger(n) || n < 1 || n > WORD_RANGE) {
    throw new RangeError(`randomBelow: ${String(n)} is not an integer from 1 to 2^32`);
  }
  const limit = Math.floor(WORD_RANGE / n) * n;
  for (;;) {
    const word = nextWord();
    if (word < limit) return word % n;
  }
}

function alphabetsInUse(options: GeneratorOptions): string[] {
  const alphabets = [LOWER_ALPHABET];
  if (options.upper) alphabets.push(UPPER_ALPHABET);
  if (options.digits) alphabets.push(DIGIT_ALPHABET);
  if (options.symbols) alphabets.push(SYMBOL_ALPHABET);
  return alphabets;
}

function pick(alphabet: string, nextWord: () => number): string {
  return alphabet.charAt(randomBelow(alphabet.length, nextWord));
}

/** Every class in use occurs at least once; apart from that, each position is uniform over the pool. */
export function generatePassword(
  options: GeneratorOptions,
  nextWord: () => number = secureRandomWord,
): string {
  const alphabets = alphabetsInUse(options);
  const length = Math.max(Math.trunc(options.length), alphabets.length);
  const pool = alphabets.join('');
  const chars = alphabets.map((alphabet) => pick(alphabet, nextWord));
  while (chars.length < length) chars.push(pick(pool, nextWord));
  // Fisher–Yates, so the guaranteed characters do not always lead.
  for (let i = chars.length - 1; i > 0; i--) {
    const j = randomBelow(i + 1, nextWord);
    [chars[i], chars[j]] = [chars[j] ?? '', chars[i] ?? ''];
  }
  return chars.join('');
}
