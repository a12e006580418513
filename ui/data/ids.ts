type RandomSource = (bytes: Uint8Array<ArrayBuffer>) => void;

export interface IdGeneratorOptions {
  now?: () => number;
  /** Fills the array with cryptographically secure random bytes. */
  random?: RandomSource;
  /** Starting state; lets tests reach the counter wrap without 2^31 calls. */
  state?: { lastMs: number; counter: number };
}

function platformRandom(): RandomSource {
  const source = globalThis.crypto as Crypto | undefined;
  if (typeof source?.getRandomValues !== 'function') {
    throw new Error('Нет криптографически стойкого источника случайных чисел');
  }
  return (bytes) => source.getRandomValues(bytes);
}

function toHex(bytes: Uint8Array): string {
  let hex = '';
  for (const byte of bytes) hex += byte.toString(16).padStart(2, '0');
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

/**
 * UUID v7 with a 32-bit counter behind the time stamp, so that ids made while
 * the page lives sort strictly increasing as text even when the clock stalls
 * or steps back.
 */
export function createIdGenerator(options: IdGeneratorOptions = {}): () => string {
  const now = options.now ?? Date.now;
  let lastMs = options.state?.lastMs ?? Number.NEGATIVE_INFINITY;
  let counter = options.state?.counter ?? 0;

  return function nextId(): string {
    const fill = options.random ?? platformRandom();
    const clock = now();
    const bytes = new Uint8Array(16);
    fill(bytes);
    const [, , , , , , r6 = 0, r7 = 0, r8 = 0, r9 = 0, r10 = 0] = bytes;

    if (clock > lastMs) {
      counter = ((r6 << 23) | (r7 << 16) | (r8 << 8) | r9) >>> 0;
      lastMs = clock;
    } else {
      counter = (counter + 1) >>> 0;
      if (counter === 0) lastMs += 1;
    }

    // 48 bits do not fit a 32-bit shift, so the time stamp is split by division.
    const high = Math.floor(lastMs / 2 ** 32);
    const low = lastMs >>> 0;
    bytes[0] = (high >>> 8) & 0xff;
    bytes[1] = high & 0xff;
    bytes[2] = (low >>> 24) & 0xff;
    bytes[3] = (low >>> 16) & 0xff;
    bytes[4] = (low >>> 8) & 0xff;
    bytes[5] = low & 0xff;
    bytes[6] = 0x70 | ((counter >>> 28) & 0x0f);
    bytes[7] = (counter >>> 20) & 0xff;
    bytes[8] = 0x80 | ((counter >>> 14) & 0x3f);
    bytes[9] = (counter >>> 6) & 0xff;
    bytes[10] = ((counter & 0x3f) << 2) | (r10 & 0x03);
    return toHex(bytes);
  };
}

export const newId: () => string = createIdGenerator();

/** The daily note of a date has a fixed id so that opening a day twice finds the same note. */
export function dailyNoteId(date: string): string {
  return `daily:${date}`;
}
