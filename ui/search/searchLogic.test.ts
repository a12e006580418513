import { describe, expect, it } from 'vitest';
import { splitHighlights } from './highlights';
import { buildMatchQuery, yoVariants } from './matchQuery';
import { panelPlacement } from './searchPlacement';

describe('buildMatchQuery', () => {
  it.each([
    ['one word', 'план', '"план"*'],
    ['every word must match, as a prefix', '  план \t дома\n', '"план"* AND "дома"*'],
    ['one letter is enough', 'п', '"п"*'],
    ['quotes are taken out, not escaped', 'пла"н "дома', '"план"* AND "дома"*'],
    ['an attempt to close the string and add an operator', '" OR title:*', '"OR"* AND "title:*"*'],
    [
      'operators stay words',
      'a NEAR(b c) AND NOT d',
      '"a"* AND "NEAR(b"* AND "c)"* AND "AND"* AND "NOT"* AND "d"*',
    ],
    [
      'column filters, carets, minus and stars stay text',
      'title:x ^y -z **',
      '"title:x"* AND "^y"* AND "-z"*',
    ],
    ['a piece of only quotes is dropped', 'план """ ""', '"план"*'],
    ['"е" is also tried as "ё"', 'елка', '("елка"* OR "ёлка"*)'],
    ['"ё" is also tried as "е", capitals too', 'Ёлк дом', '("Ёлк"* OR "Елк"*) AND "дом"*'],
    ['pieces that are no word are left out beside words', 'план - **', '"план"*'],
    ['but kept when nothing else was typed, so nothing is found', '- **', '"-"* AND "**"*'],
  ])('%s', (_, text, expected) => {
    expect(buildMatchQuery(text)).toBe(expected);
  });

  it.each([[''], ['   \n\t'], ['"'], ['"" " """']])('gives nothing for %j', (text) => {
    expect(buildMatchQuery(text)).toBeNull();
  });
});

describe('yoVariants', () => {
  it('tries every "е" and "ё" both ways, as typed first', () => {
    expect(yoVariants('еЁ')).toEqual(['еЁ', 'еЕ', 'ёЁ', 'ёЕ']);
    expect(yoVariants('план')).toEqual(['план']);
  });

  it('varies only the first five, so a long word stays a bounded query', () => {
    const variants = yoVariants('ееееееее');
    expect(variants).toHaveLength(32);
    expect(variants.every((variant) => variant.endsWith('еее'))).toBe(true);
    expect(new Set(variants).size).toBe(32);
  });
});

describe('splitHighlights', () => {
  it.each([
    ['no markers', 'просто текст', [['просто текст', false]]],
    [
      'marks in the middle and at the end',
      'а \u0001план\u0002 и \u0001пла\u0002',
      [
        ['а ', false],
        ['план', true],
        [' и ', false],
        ['пла', true],
      ],
    ],
    [
      'a mark at the start',
      '\u0001Пла\u0002нирование',
      [
        ['Пла', true],
        ['нирование', false],
      ],
    ],
    [
      'an unclosed mark runs to the end',
      'x \u0001пла',
      [
        ['x ', false],
        ['пла', true],
      ],
    ],
    ['a stray closing mark is dropped', 'a\u0002b', [['ab', false]]],
  ])('%s', (_, marked, expected) => {
    expect(splitHighlights(marked).map((p) => [p.text, p.marked])).toEqual(expected);
  });
});

describe('panelPlacement', () => {
  it.each([
    [
      'a wide field: its own width and left edge, input row centred on it',
      { left: 300, top: 10, width: 640, height: 40 },
      1280,
      { top: 2, left: 300, width: 640 },
    ],
    [
      'a narrow field is widened to 480',
      { left: 300, top: 10, width: 200, height: 40 },
      1280,
      { left: 300, width: 480 },
    ],
    [
      'pushed left to keep 16 px free at the right',
      { left: 700, top: 10, width: 400, height: 40 },
      1000,
      { left: 504, width: 480 },
    ],
    [
      'never wider than the window less 32',
      { left: 10, top: 10, width: 400, height: 40 },
      400,
      { left: 16, width: 368 },
    ],
  ])('%s', (_, field, windowWidth, expected) => {
    expect(panelPlacement(field, windowWidth, 800)).toMatchObject(expected);
  });

  it.each([
    ['no field', null],
    ['a hidden field', { left: 0, top: 0, width: 0, height: 0 }],
    ['a field off screen', { left: 2000, top: 10, width: 300, height: 40 }],
  ])('%s: near the top centre, at most 70 %% of the window high', (_, field) => {
    expect(panelPlacement(field, 1280, 800)).toEqual({
      top: 12,
      left: 16,
      right: 16,
      maxWidth: '42rem',
      marginInline: 'auto',
      maxHeight: 560,
    });
  });
});
