import { describe, expect, it } from 'vitest';
import { monthGridRange, monthTitle, monthWeeks, parseMonthParam, shiftMonth } from './monthRows';

describe('week rows of a month', () => {
  it.each([
    { month: '2027-02', rows: 4, first: '2027-02-01', last: '2027-02-28', note: '28 days from a Monday' },
    { month: '2026-02', rows: 5, first: '2026-01-26', last: '2026-03-01', note: '28 days from a Sunday' },
    { month: '2025-06', rows: 6, first: '2025-05-26', last: '2025-07-06', note: '30 days from a Sunday' },
    { month: '2026-03', rows: 6, first: '2026-02-23', last: '2026-04-05', note: '31 days from a Sunday' },
    { month: '2025-03', rows: 6, first: '2025-02-24', last: '2025-04-06', note: '31 days from a Saturday' },
    { month: '2024-12', rows: 6, first: '2024-11-25', last: '2025-01-05', note: 'running into a new year' },
    { month: '2025-09', rows: 5, first: '2025-09-01', last: '2025-10-05', note: '30 days from a Monday' },
  ])('$month ($note): $rows rows from $first to $last', ({ month, rows, first, last }) => {
    const weeks = monthWeeks(month);
    expect(weeks).toHaveLength(rows);
    expect(monthGridRange(month)).toEqual({ from: first, to: last });
  });

  it('gives Mondays a week apart', () => {
    expect(monthWeeks('2025-10')).toEqual([
      '2025-09-29',
      '2025-10-06',
      '2025-10-13',
      '2025-10-20',
      '2025-10-27',
    ]);
  });
});

describe('the month parameter', () => {
  it.each([
    ['2025-03', '2025-03'],
    ['2025-12', '2025-12'],
    ['2025-13', undefined],
    ['2025-00', undefined],
    ['2025-3', undefined],
    ['0000-05', undefined],
    ['2025-03-01', undefined],
    ['март', undefined],
    ['', undefined],
    [null, undefined],
  ])('%j reads as %j', (text, month) => {
    expect(parseMonthParam(text)).toBe(month);
  });

  it.each([
    ['2025-01', -1, '2024-12'],
    ['2024-12', 1, '2025-01'],
    ['2025-03', 0, '2025-03'],
    ['2025-03', 14, '2026-05'],
  ])('%s moved by %i is %s', (month, by, shifted) => {
    expect(shiftMonth(month, by)).toBe(shifted);
  });

  it('titles the month with its standalone name, capitalised', () => {
    expect(monthTitle('2025-03')).toBe('Март 2025');
    expect(monthTitle('2027-02')).toBe('Февраль 2027');
  });
});
