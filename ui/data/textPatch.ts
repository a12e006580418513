/**
 * The one stretch in which a new text differs from the old, in the units SQLite's `substr` and
 * `length` count in a text value: characters (code points), not the UTF-16 units of a string here.
 * A large stored text that changes in one place is then rewritten in the database from a small
 * message instead of being sent whole.
 */
export interface TextPatch {
  /** Characters of the old text kept at the front. */
  readonly kept: number;
  /** Characters of the old text replaced, after the kept ones. */
  readonly removed: number;
  /** What replaces them. */
  readonly inserted: string;
  /** Characters in the old text, for checking that the stored text is still that one. */
  readonly oldLength: number;
}

// Whole blocks are compared as strings first: the engine compares them far faster than a loop
// over characters, and a scene of megabytes usually differs in one small place.
const BLOCK = 4096;

function commonPrefix(a: string, b: string, limit: number): number {
  let length = 0;
  while (length + BLOCK <= limit && a.slice(length, length + BLOCK) === b.slice(length, length + BLOCK)) {
    length += BLOCK;
  }
  while (length < limit && a.charCodeAt(length) === b.charCodeAt(length)) length++;
  return length;
}

function commonSuffix(a: string, b: string, limit: number): number {
  let length = 0;
  while (
    length + BLOCK <= limit &&
    a.slice(a.length - length - BLOCK, a.length - length) ===
      b.slice(b.length - length - BLOCK, b.length - length)
  ) {
    length += BLOCK;
  }
  while (length < limit && a.charCodeAt(a.length - 1 - length) === b.charCodeAt(b.length - 1 - length))
    length++;
  return length;
}

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

function isLowSurrogate(code: number): boolean {
  return code >= 0xdc00 && code <= 0xdfff;
}

const PAIR = /[\uD800-\uDBFF][\uDC00-\uDFFF]/g;

/** Characters as SQLite counts them in `text.slice(start, end)`: a surrogate pair is one. */
function characters(text: string, start: number, end: number): number {
  const part = text.slice(start, end);
  // Most texts have no character outside the basic plane; the test spares them the count.
  const pairs = /[\uD800-\uDBFF]/.test(part) ? (part.match(PAIR)?.length ?? 0) : 0;
  return part.length - pairs;
}

export function textPatch(previous: string, next: string): TextPatch {
  const limit = Math.min(previous.length, next.length);
  let front = commonPrefix(previous, next, limit);
  // Never split a character made of two units: the halves are not text the database can hold.
  if (front > 0 && isHighSurrogate(previous.charCodeAt(front - 1))) front--;
  let back = commonSuffix(previous, next, limit - front);
  if (back > 0 && isLowSurrogate(previous.charCodeAt(previous.length - back))) back--;
  const kept = characters(previous, 0, front);
  const removed = characters(previous, front, previous.length - back);
  return {
    kept,
    removed,
    inserted: next.slice(front, next.length - back),
    oldLength: kept + removed + characters(previous, previous.length - back, previous.length),
  };
}

function charactersOf(segments: readonly string[], start: number, end: number): number {
  let count = 0;
  for (let index = start; index < end; index++) {
    const segment = segments[index] ?? '';
    count += characters(segment, 0, segment.length);
  }
  return count;
}

/**
 * A patch that turns `previous.join('')` into `next.join('')`, for texts kept as segments: found
 * by comparing whole segments, so its stretch runs from the first changed segment to the last,
 * and only that stretch is ever joined. Segments never split a character, so neither does it.
 */
export function segmentPatch(previous: readonly string[], next: readonly string[]): TextPatch {
  const limit = Math.min(previous.length, next.length);
  let front = 0;
  while (front < limit && previous[front] === next[front]) front++;
  let back = 0;
  while (back < limit - front && previous[previous.length - 1 - back] === next[next.length - 1 - back]) {
    back++;
  }
  const kept = charactersOf(previous, 0, front);
  const removed = charactersOf(previous, front, previous.length - back);
  return {
    kept,
    removed,
    inserted: next.slice(front, next.length - back).join(''),
    oldLength: kept + removed + charactersOf(previous, previous.length - back, previous.length),
  };
}

/** Whether `segments` join to `text` exactly, found without joining them. */
export function segmentsSpell(segments: readonly string[], text: string): boolean {
  let offset = 0;
  for (const segment of segments) {
    if (!text.startsWith(segment, offset)) return false;
    offset += segment.length;
  }
  return offset === text.length;
}
