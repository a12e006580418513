import { describe, expect, it } from 'vitest';
import { DEFAULT_GENERATOR_OPTIONS, generatePassword } from './generator';
import { passwordStrength, STRENGTH_LEVELS } from './strength';

describe('passwordStrength', () => {
  it.each([
    { what: 'empty', password: '', level: 0 },
    { what: 'seven characters of every class', password: 'aZ3$kQ9', level: 0 },
    { what: 'eight lower-case letters, no neighbours one apart (37.6 bits)', password: 'qwertyui', level: 1 },
    { what: 'the same with a capital first (45.6 bits)', password: 'Qwertyui', level: 2 },
    { what: 'digits one to eight ascending (9.1 bits)', password: '12345678', level: 0 },
    { what: 'eight equal letters', password: 'aaaaaaaa', level: 0 },
    { what: 'a descending run counts as a run', password: 'zyxwvuts', level: 0 },
    { what: 'sixteen characters of four classes (104.9 bits)', password: 'aB3$cD5%eF7&gH9*', level: 4 },
    // 12 lower-case Cyrillic letters: 12 × log2 26 ≈ 56.4 bits.
    { what: 'Cyrillic lower case counts as lower case', password: 'пгшзкфвлдрэм', level: 2 },
    // 8 letters with Ё and ё: 8 × log2 52 ≈ 45.6 bits.
    { what: 'Ё and ё are letters', password: 'Ёжикёлка', level: 2 },
    // Greek counts as "other": pool 32, 8 × 5 = 40 bits.
    { what: 'letters of other scripts are other characters', password: 'αγεθλνπσ', level: 2 },
    // A space adds the 32 of other characters: 9 × log2 58 ≈ 52.7 bits.
    { what: 'a space is another character', password: 'qwer tyui', level: 2 },
  ])('$what → $level', ({ password, level }) => {
    expect(passwordStrength(password)).toBe(level);
  });

  it('counts UTF-16 code units: four emoji are eight units', () => {
    // No two neighbouring units are one apart; pool 32, so 8 × 5 = 40 bits.
    expect(passwordStrength('😀🙈🚀🌍')).toBe(2);
    expect(passwordStrength('😀🙈🚀')).toBe(0);
  });

  it('rates default generated passwords as very strong', () => {
    for (let i = 0; i < 200; i++)
      expect(passwordStrength(generatePassword(DEFAULT_GENERATOR_OPTIONS))).toBe(4);
  });

  it('labels the five levels', () => {
    expect(STRENGTH_LEVELS.map((level) => level.label)).toEqual([
      'Очень слабый',
      'Слабый',
      'Средний',
      'Надёжный',
      'Очень надёжный',
    ]);
  });
});
