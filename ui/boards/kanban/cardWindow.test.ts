import { describe, expect, it } from 'vitest';
import { CARD_GAP, cardRange } from './cardWindow';

// Ten cards 92 px tall: with the 8 px gap, card i starts at 100 × i and the column is 992 px.
const HEIGHTS = Array.from({ length: 10 }, () => 92);
const TOTAL = 10 * 92 + 9 * CARD_GAP;

describe('cardRange', () => {
  it.each([
    { what: 'a column with no height draws every card', top: 0, height: 0, first: 0, last: 10 },
    { what: 'the top of a tall column', top: 0, height: 100, first: 0, last: 5 },
    { what: 'the middle, with room beyond both edges', top: 450, height: 100, first: 1, last: 9 },
    { what: 'far below the top', top: 3000, height: 100, first: 10, last: 10 },
  ])('$what', ({ top, height, first, last }) => {
    const range = cardRange(HEIGHTS, top, height);
    expect([range.first, range.last]).toEqual([first, last]);
    // What is drawn and the room around it always add up to the whole column.
    const drawn =
      range.last > range.first
        ? (range.last - range.first) * 92 + (range.last - range.first - 1) * CARD_GAP
        : 0;
    expect(range.padTop + drawn + range.padBottom).toBe(height === 0 ? drawn : TOTAL);
  });

  it('leaves out the cards far above the visible part', () => {
    const heights = Array.from({ length: 40 }, () => 92);
    const range = cardRange(heights, 2000, 300);
    expect(range).toMatchObject({ first: 17, last: 27, padTop: 1700 });
  });
});
