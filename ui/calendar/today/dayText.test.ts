import { describe, expect, it } from 'vitest';
import { dayPagePath, daySubtitle, dayTitle, shortDayLabel, shownDayOf, timeText } from './dayText';

const TODAY = '2025-03-05';

describe('the shown day', () => {
  it.each([
    ['a real date', '2025-03-06', '2025-03-06'],
    ['no date', null, TODAY],
    ['a day that does not exist', '2025-02-30', TODAY],
    ['a date without its leading zeros', '2025-3-6', TODAY],
    ['words', 'завтра', TODAY],
  ])('%s', (_, param, shown) => {
    expect(shownDayOf(param, TODAY)).toBe(shown);
  });

  it('today is the plain address, any other day carries its date', () => {
    const todayPath = (date: string) => `/today?date=${date}`;
    expect(dayPagePath(TODAY, TODAY, todayPath)).toBe('/today');
    expect(dayPagePath('2025-03-04', TODAY, todayPath)).toBe('/today?date=2025-03-04');
  });
});

describe('the header', () => {
  it.each([
    ['today', TODAY, 'Сегодня', 'Среда, 5 марта 2025'],
    ['another day', '2025-03-06', 'Четверг', '6 марта 2025'],
    ['a day of another year', '2024-12-31', 'Вторник', '31 декабря 2024'],
  ])('%s', (_, date, title, subtitle) => {
    expect(dayTitle(date, TODAY)).toBe(title);
    expect(daySubtitle(date, TODAY)).toBe(subtitle);
  });
});

describe('row labels', () => {
  it('a short day label names the day, the month cut short and the weekday', () => {
    expect(shortDayLabel('2025-03-05')).toBe('5 мар., ср');
  });

  it.each([
    ['all day', null, null, 'Весь день'],
    ['a start alone', '09:00', null, '09:00'],
    ['a start and an end', '09:00', '10:00', '09:00–10:00'],
  ])('time of %s', (_, startTime, endTime, text) => {
    expect(timeText({ startTime, endTime })).toBe(text);
  });
});
