import {
  addDays,
  daysInMonth,
  dayNumberOf,
  formatCalendarDate,
  formatDay,
  weekdayOfDay,
} from '../calendarDates';

/*
 * A shown month is its "yyyy-MM" text, the same as the page's `month` parameter, so the address and
 * the page can never disagree about it.
 */

const MONTH_PATTERN = /^(\d{4})-(\d{2})$/;

/** The month of a `month` parameter; undefined when it is missing or not a real year and month. */
export function parseMonthParam(text: string | null): string | undefined {
  const match = text === null ? null : MONTH_PATTERN.exec(text);
  if (!match) return undefined;
  const year = Number(match[1]);
  const month = Number(match[2]);
  return year >= 1 && month >= 1 && month <= 12 ? (text ?? undefined) : undefined;
}

function yearAndMonth(month: string): [number, number] {
  return [Number(month.slice(0, 4)), Number(month.slice(5, 7))];
}

/** The month `by` months after this one (before it when negative). */
export function shiftMonth(month: string, by: number): string {
  const [year, monthNumber] = yearAndMonth(month);
  const index = year * 12 + monthNumber - 1 + by;
  const shiftedYear = Math.floor(index / 12);
  return `${String(shiftedYear).padStart(4, '0')}-${String(index - shiftedYear * 12 + 1).padStart(2, '0')}`;
}

/** The month a date lies in. */
export function monthOfDate(date: string): string {
  return date.slice(0, 7);
}

/**
 * The Mondays of the month's week rows: from the Monday on or before the 1st to the week holding the
 * last day, so four to six of them.
 */
export function monthWeeks(month: string): string[] {
  const [year, monthNumber] = yearAndMonth(month);
  const first = dayNumberOf(year, monthNumber, 1);
  const last = first + daysInMonth(year, monthNumber) - 1;
  const weeks: string[] = [];
  for (let monday = first - weekdayOfDay(first); monday <= last; monday += 7) weeks.push(formatDay(monday));
  return weeks;
}

/** First and last day of the grid of the month: the data range of the page. */
export function monthGridRange(month: string): { from: string; to: string } {
  const weeks = monthWeeks(month);
  return { from: weeks[0] ?? `${month}-01`, to: addDays(weeks.at(-1) ?? `${month}-01`, 6) };
}

export function capitalised(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** "Март 2025". */
export function monthTitle(month: string): string {
  return capitalised(formatCalendarDate(`${month}-01`, 'LLLL yyyy'));
}
