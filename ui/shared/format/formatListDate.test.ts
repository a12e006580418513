import { describe, expect, it } from 'vitest';
import { formatListDate } from './formatListDate';

const at = (...parts: [number, number, number, number?, number?]) => new Date(...parts).getTime();

describe('formatListDate', () => {
  it.each([
    { case: 'today', now: at(2025, 2, 15, 14, 30), time: at(2025, 2, 15, 9, 5), shown: '09:05' },
    { case: 'today at midnight', now: at(2025, 2, 15, 14, 30), time: at(2025, 2, 15, 0, 0), shown: '00:00' },
    { case: 'yesterday', now: at(2025, 2, 15, 14, 30), time: at(2025, 2, 14, 9, 5), shown: 'вчера, 09:05' },
    {
      case: 'yesterday late',
      now: at(2025, 2, 15, 0, 1),
      time: at(2025, 2, 14, 23, 59),
      shown: 'вчера, 23:59',
    },
    { case: 'two days ago', now: at(2025, 2, 15, 14, 30), time: at(2025, 2, 13, 23, 0), shown: '13 мар.' },
    {
      case: 'across a month',
      now: at(2025, 2, 1, 8, 0),
      time: at(2025, 1, 28, 22, 0),
      shown: 'вчера, 22:00',
    },
    { case: 'earlier month', now: at(2025, 2, 1, 8, 0), time: at(2025, 1, 27, 22, 0), shown: '27 фев.' },
    { case: 'later this year', now: at(2025, 2, 15, 14, 30), time: at(2025, 4, 9, 12, 0), shown: '9 мая' },
    {
      case: 'new year morning',
      now: at(2025, 0, 1, 10, 0),
      time: at(2024, 11, 31, 23, 0),
      shown: 'вчера, 23:00',
    },
    { case: 'last year', now: at(2025, 0, 2, 10, 0), time: at(2024, 11, 31, 23, 0), shown: '31.12.2024' },
    { case: 'first of the year', now: at(2025, 6, 1, 10, 0), time: at(2025, 0, 1, 0, 0), shown: '1 янв.' },
    { case: 'next year', now: at(2025, 6, 1, 10, 0), time: at(2026, 0, 5, 0, 0), shown: '05.01.2026' },
  ])('$case: $shown', ({ now, time, shown }) => {
    expect(formatListDate(time, now)).toBe(shown);
  });

  it('abbreviates every month in the genitive', () => {
    const now = at(2025, 11, 31, 23, 0);
    const months = Array.from({ length: 12 }, (_, month) => formatListDate(at(2025, month, 5, 12), now));
    expect(months).toEqual([
      '5 янв.',
      '5 фев.',
      '5 мар.',
      '5 апр.',
      '5 мая',
      '5 июн.',
      '5 июл.',
      '5 авг.',
      '5 сент.',
      '5 окт.',
      '5 нояб.',
      '5 дек.',
    ]);
  });
});
