import { describe, expect, it } from 'vitest';
import { COLOR_PALETTE, leastUsedColor, recordColor } from './colors';

describe('recordColor', () => {
  // Expected indexes worked out from h = (h × 31 + code) as signed 32-bit, then |h| mod 10.
  it.each([
    ['a small positive hash', 'ab', 5],
    ['a character code above 255', 'Ж', 6],
    ['a hash that overflows to negative', '0190a5e4-7c3b-7def-8123-456781abcdef', 2],
    ['a negative hash whose unsigned form gives another colour', 'daily:2025-03-01', 2],
  ])('colours a record by its id alone: %s', (_case, id, index) => {
    expect(recordColor({ id, color: null })).toBe(COLOR_PALETTE[index]);
    expect(recordColor({ id, color: null })).toBe(recordColor({ id, color: null }));
  });

  it('keeps a colour the record carries', () => {
    expect(recordColor({ id: 'ab', color: '#123456' })).toBe('#123456');
  });
});

describe('leastUsedColor', () => {
  it.each([
    ['nothing used', [], '#e5484d'],
    ['first colours taken', ['#e5484d', '#f76b15'], '#30a46c'],
    ['ignores colours outside the palette and nulls', ['#e5484d', '#ffffff', null, '#E5484D'], '#f76b15'],
    [
      'all used once, one twice',
      [...COLOR_PALETTE, '#e5484d', '#0090ff', '#f76b15', '#30a46c', '#12a594'],
      '#3e63dd',
    ],
    ['every colour used equally goes back to the first', [...COLOR_PALETTE, ...COLOR_PALETTE], '#e5484d'],
  ])('%s', (_case, colors, expected) => {
    expect(leastUsedColor(colors)).toBe(expected);
  });
});
