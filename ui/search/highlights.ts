import { HIGHLIGHT_CLOSE, HIGHLIGHT_OPEN } from './searchRepository';

export interface TextPiece {
  text: string;
  marked: boolean;
}

/**
 * Cuts a marked title or snippet into plain and highlighted pieces. A stretch opened and never
 * closed (a snippet cut inside a match) is highlighted to the end; empty pieces are left out.
 */
export function splitHighlights(marked: string): TextPiece[] {
  const [first = '', ...opened] = marked.split(HIGHLIGHT_OPEN);
  const pieces: TextPiece[] = [{ text: first.replaceAll(HIGHLIGHT_CLOSE, ''), marked: false }];
  for (const part of opened) {
    const close = part.indexOf(HIGHLIGHT_CLOSE);
    const inside = close === -1 ? part : part.slice(0, close);
    const after = close === -1 ? '' : part.slice(close + 1).replaceAll(HIGHLIGHT_CLOSE, '');
    pieces.push({ text: inside, marked: true }, { text: after, marked: false });
  }
  return pieces.filter((piece) => piece.text !== '');
}

/** The text a reader sees: the markers taken out. */
export function withoutHighlights(marked: string): string {
  return marked.replaceAll(HIGHLIGHT_OPEN, '').replaceAll(HIGHLIGHT_CLOSE, '');
}
