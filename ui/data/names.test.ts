import { describe, expect, it } from 'vitest';
import { compareNames, normalizeKey } from './names';

describe('normalizeKey', () => {
  it.each([
    ['  Проект Альфа\t', 'проект альфа'],
    ['ЁЛКА', 'ёлка'],
    ['Inner  Spaces Stay', 'inner  spaces stay'],
    ['\n', ''],
  ])('%j → %j', (text, key) => {
    expect(normalizeKey(text)).toBe(key);
  });
});

describe('compareNames', () => {
  const sign = (a: string, b: string) => Math.sign(compareNames(a, b));

  it.each([
    ['Папка 2', 'папка 10', -1],
    ['Папка 10', 'Папка 9', 1],
    ['ёж', 'Еж', 0],
    ['Café', 'cafe', 0],
    ['и', 'й', -1],
    ['Яблоко', 'ящик', -1],
    ['файл 007', 'файл 7', 0],
    ['Альфа', 'Zeta', -1],
  ])('%j against %j gives %i', (a, b, expected) => {
    expect(sign(a, b)).toBe(expected);
    expect(sign(b, a)).toBe(-expected || 0);
  });

  it('sorts a mixed list the way a reader expects', () => {
    expect(['папка 10', 'Папка 1', 'Архив', 'папка 2', 'яблоки', 'Ёлка'].sort(compareNames)).toEqual([
      'Архив',
      'Ёлка',
      'Папка 1',
      'папка 2',
      'папка 10',
      'яблоки',
    ]);
  });
});
