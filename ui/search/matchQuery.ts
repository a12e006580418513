/**
 * The FTS5 match expression for what the user typed, or null when nothing is left to search for.
 *
 * Every piece becomes a quoted string followed by "*", so all pieces must match as word prefixes.
 * Inside a quoted FTS5 string only a double quotation mark has a meaning (it ends the string), and
 * all of them are removed: operators such as NEAR, AND, "-", ":", "^", "*" and parentheses typed by
 * the user stay plain text. The expression itself is always bound as a value, never spliced into SQL.
 */
export function buildMatchQuery(text: string): string | null {
  const terms = text
    .split(/\s+/)
    .map((piece) => piece.replaceAll('"', '').trim())
    .filter((piece) => piece !== '')
    .map((piece) => `"${piece}"*`);
  return terms.length === 0 ? null : terms.join(' ');
}
