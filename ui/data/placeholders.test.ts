import { expect, it } from 'vitest';
import { placeholders } from './placeholders';

it.each([
  [3, 2, '$2, $3, $4'],
  [1, 1, '$1'],
  [0, 5, ''],
])('%i placeholders from $%i', (count, first, expected) => {
  expect(placeholders(count, first)).toBe(expected);
});
