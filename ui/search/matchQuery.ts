/**
 * Russian is mostly typed without "ё", while stored text may have it and the index's tokenizer keeps
 * "е" and "ё" apart. Each "е" or "ё" of a word is therefore tried both ways. The variants double with
 * every such letter, so only the first few vary; a word with more of them is rare and still found as
 * typed from that point on.
 */
const VARYING_LETTERS = 5;
/** What the index's unicode61 tokenizer keeps as part of a word. */
const TOKEN_CHARACTER = /[\p{L}\p{N}\p{M}\p{Co}]/u;
const YO_PAIRS: Record<string, string> = { е: 'ё', ё: 'е', Е: 'Ё', Ё: 'Е' };

/** The spellings of one word that differ only in "е" against "ё", the word as typed first. */
export function yoVariants(word: string): string[] {
  let variants = [''];
  let varied = 0;
  for (const letter of word) {
    const other = varied < VARYING_LETTERS ? YO_PAIRS[letter] : undefined;
    if (other === undefined) {
      variants = variants.map((start) => start + letter);
    } else {
      varied += 1;
      variants = variants.flatMap((start) => [start + letter, start + other]);
    }
  }
  return variants;
}

/**
 * The FTS5 match expression for what the user typed, or null when nothing is left to search for.
 *
 * Every piece becomes a quoted string followed by "*", so all pieces must match as word prefixes.
 * Inside a quoted FTS5 string only a double quotation mark has a meaning (it ends the string), and
 * all of them are removed: operators such as NEAR, AND, "-", ":", "^", "*" and parentheses typed by
 * the user stay plain text. The expression itself is always bound as a value, never spliced into SQL.
 * FTS5 accepts a parenthesised group only after an explicit AND, hence the AND between pieces.
 */
export function buildMatchQuery(text: string): string | null {
  const pieces = text
    .split(/\s+/)
    .map((piece) => piece.replaceAll('"', '').trim())
    .filter((piece) => piece !== '');
  // A piece the tokenizer reads as no word at all ("-", "**") would make an explicit AND match
  // nothing; it is left out unless nothing else was typed, which then rightly finds nothing.
  const words = pieces.filter((piece) => TOKEN_CHARACTER.test(piece));
  const terms = (words.length > 0 ? words : pieces).map((piece) => {
    const spellings = yoVariants(piece).map((spelling) => `"${spelling}"*`);
    return spellings.length === 1 ? spellings[0] : `(${spellings.join(' OR ')})`;
  });
  return terms.length === 0 ? null : terms.join(' AND ');
}
