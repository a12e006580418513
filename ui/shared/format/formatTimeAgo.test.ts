import { describe, expect, it } from 'vitest';
import { formatTimeAgo } from './formatTimeAgo';

const NOW = new Date(2025, 5, 15, 12, 0, 0).getTime();
const SECOND = 1000;
const MINUTE = 60 * SECOND;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

describe('formatTimeAgo by elapsed time', () => {
  it.each([
    [0, 'меньше минуты назад'],
    [29 * SECOND, 'меньше минуты назад'],
    [30 * SECOND, '1 минуту назад'],
    [1 * MINUTE, '1 минуту назад'],
    [2 * MINUTE, '2 минуты назад'],
    [5 * MINUTE, '5 минут назад'],
    [11 * MINUTE, '11 минут назад'],
    [21 * MINUTE, '21 минуту назад'],
    [22 * MINUTE, '22 минуты назад'],
    [44 * MINUTE, '44 минуты назад'],
    [44 * MINUTE + 30 * SECOND, 'около 1 часа назад'],
    [89 * MINUTE, 'около 1 часа назад'],
    [90 * MINUTE, 'около 2 часов назад'],
    [5 * HOUR, 'около 5 часов назад'],
    [11 * HOUR, 'около 11 часов назад'],
    [21 * HOUR, 'около 21 часа назад'],
    [22 * HOUR, 'около 22 часов назад'],
    [1439 * MINUTE, 'около 24 часов назад'],
    [1440 * MINUTE, '1 день назад'],
    [2519 * MINUTE, '1 день назад'],
    [2520 * MINUTE, '2 дня назад'],
    [5 * DAY, '5 дней назад'],
    [11 * DAY, '11 дней назад'],
    [21 * DAY, '21 день назад'],
    [22 * DAY, '22 дня назад'],
    [43199 * MINUTE, '30 дней назад'],
    [43200 * MINUTE, 'около 1 месяца назад'],
    [86399 * MINUTE, 'около 2 месяцев назад'],
    [86400 * MINUTE, '2 месяца назад'],
    [150 * DAY, '5 месяцев назад'],
  ])('%i ms ago: %s', (elapsed, phrase) => {
    expect(formatTimeAgo(NOW - elapsed, NOW)).toBe(phrase);
  });

  it('reads a time after now as just now', () => {
    expect(formatTimeAgo(NOW + 5 * MINUTE, NOW)).toBe('меньше минуты назад');
  });
});

describe('formatTimeAgo by calendar months', () => {
  it.each([
    { since: [2024, 6, 20, 12, 0], phrase: '11 месяцев назад' },
    // One minute short of a calendar year counts months by length, not by calendar.
    { since: [2024, 5, 15, 12, 1], phrase: '12 месяцев назад' },
    { since: [2024, 5, 15, 12, 0], phrase: 'около 1 года назад' },
    { since: [2024, 3, 15, 12, 0], phrase: 'около 1 года назад' },
    { since: [2024, 2, 15, 12, 0], phrase: 'больше 1 года назад' },
    { since: [2023, 8, 15, 12, 0], phrase: 'почти 2 года назад' },
    { since: [2023, 5, 15, 12, 0], phrase: 'около 2 лет назад' },
    { since: [2022, 8, 15, 12, 0], phrase: 'почти 3 года назад' },
    { since: [2020, 2, 15, 12, 0], phrase: 'больше 5 лет назад' },
    { since: [2020, 2, 15, 12, 1], phrase: 'около 5 лет назад' },
    { since: [2014, 4, 15, 12, 0], phrase: 'около 11 лет назад' },
    { since: [2004, 5, 15, 12, 0], phrase: 'около 21 года назад' },
    { since: [2004, 2, 1, 0, 0], phrase: 'больше 21 года назад' },
    { since: [2003, 5, 15, 12, 0], phrase: 'около 22 лет назад' },
    { since: [2020, 8, 1, 0, 0], phrase: 'почти 5 лет назад' },
    { since: [2005, 8, 1, 0, 0], phrase: 'почти 20 лет назад' },
  ] as const)('since $since: $phrase', ({ since, phrase }) => {
    const [year, month, day, hours, minutes] = since;
    expect(formatTimeAgo(new Date(year, month, day, hours, minutes).getTime(), NOW)).toBe(phrase);
  });
});
