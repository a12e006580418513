import { format as formatDate } from 'date-fns';
import { ru } from 'date-fns/locale';

/*
 * Calendar dates are "yyyy-MM-dd" text and all arithmetic is on whole days, never on instants, so a
 * daylight-saving change can never move an occurrence. Internally a date is its day number: days
 * since 1970-01-01 in the proleptic Gregorian calendar.
 */

const DASH = 45;
const ZERO = 48;

function digitsAt(text: string, at: number, count: number): number {
  let value = 0;
  for (let i = at; i < at + count; i++) {
    const digit = text.charCodeAt(i) - ZERO;
    if (digit < 0 || digit > 9) return NaN;
    value = value * 10 + digit;
  }
  return value;
}

export function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

export function daysInMonth(year: number, month: number): number {
  return month === 2 && isLeapYear(year) ? 29 : (MONTH_DAYS[month - 1] ?? 0);
}

function isRealDate(year: number, month: number, day: number): boolean {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

/** Days from 1970-01-01 to a civil date (Hinnant's days_from_civil). */
export function dayNumberOf(year: number, month: number, day: number): number {
  const y = month <= 2 ? year - 1 : year;
  const era = Math.floor(y / 400);
  const yearOfEra = y - era * 400;
  const dayOfYear = Math.floor((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5) + day - 1;
  const dayOfEra = yearOfEra * 365 + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100) + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

/** The year, month (1–12) and day of a day number. */
export function civilOf(dayNumber: number): [number, number, number] {
  const z = dayNumber + 719468;
  const era = Math.floor(z / 146097);
  const dayOfEra = z - era * 146097;
  const yearOfEra = Math.floor(
    (dayOfEra - Math.floor(dayOfEra / 1460) + Math.floor(dayOfEra / 36524) - Math.floor(dayOfEra / 146096)) /
      365,
  );
  const dayOfYear = dayOfEra - (365 * yearOfEra + Math.floor(yearOfEra / 4) - Math.floor(yearOfEra / 100));
  const shifted = Math.floor((5 * dayOfYear + 2) / 153);
  const day = dayOfYear - Math.floor((153 * shifted + 2) / 5) + 1;
  const month = shifted < 10 ? shifted + 3 : shifted - 9;
  return [yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day];
}

/** The day number of a "yyyy-MM-dd" date; NaN when the text is not a real date. */
export function parseDay(date: string): number {
  if (date.length !== 10 || date.charCodeAt(4) !== DASH || date.charCodeAt(7) !== DASH) return NaN;
  const year = digitsAt(date, 0, 4);
  const month = digitsAt(date, 5, 2);
  const day = digitsAt(date, 8, 2);
  return isRealDate(year, month, day) ? dayNumberOf(year, month, day) : NaN;
}

/** The "yyyy-MM-dd" date of eight digits "yyyyMMdd", or nothing when they are not a real date. */
export function dateOfCompact(text: string): string | undefined {
  const year = digitsAt(text, 0, 4);
  const month = digitsAt(text, 4, 2);
  const day = digitsAt(text, 6, 2);
  if (text.length < 8 || !isRealDate(year, month, day)) return undefined;
  return `${text.slice(0, 4)}-${text.slice(4, 6)}-${text.slice(6, 8)}`;
}

function pad2(value: number): string {
  return value < 10 ? `0${value}` : String(value);
}

/** Formatted days, kept because every expansion formats the same few weeks again. */
const formattedDays = new Map<number, string>();
const FORMATTED_DAYS_KEPT = 20_000;

export function formatDay(dayNumber: number): string {
  let text = formattedDays.get(dayNumber);
  if (text === undefined) {
    const [year, month, day] = civilOf(dayNumber);
    text = `${String(year).padStart(4, '0')}-${pad2(month)}-${pad2(day)}`;
    if (formattedDays.size >= FORMATTED_DAYS_KEPT) formattedDays.clear();
    formattedDays.set(dayNumber, text);
  }
  return text;
}

export function addDays(date: string, days: number): string {
  return formatDay(parseDay(date) + days);
}

/** Whole days from `from` to `to`; negative when `to` is earlier. */
export function daysBetween(from: string, to: string): number {
  return parseDay(to) - parseDay(from);
}

/** Monday 0 … Sunday 6 of a day number. */
export function weekdayOfDay(dayNumber: number): number {
  // 1970-01-01 was a Thursday.
  return (((dayNumber + 3) % 7) + 7) % 7;
}

/**
 * Day number of the same day of month `months` later (or earlier), or NaN when the target month is
 * too short for it: the date is never clamped to the month's last day.
 */
export function monthsLaterDay(year: number, month: number, day: number, months: number): number {
  const monthIndex = year * 12 + (month - 1) + months;
  const targetYear = Math.floor(monthIndex / 12);
  const targetMonth = monthIndex - targetYear * 12 + 1;
  return day > daysInMonth(targetYear, targetMonth) ? NaN : dayNumberOf(targetYear, targetMonth, day);
}

/** Same day of month `months` later; nothing when that day does not exist there. */
export function addMonthsExact(date: string, months: number): string | undefined {
  const start = parseDay(date);
  if (Number.isNaN(start)) return undefined;
  const [year, month, day] = civilOf(start);
  const later = monthsLaterDay(year, month, day, months);
  return Number.isNaN(later) ? undefined : formatDay(later);
}

/** The machine's local date. */
export function todayDate(now: Date = new Date()): string {
  return `${String(now.getFullYear()).padStart(4, '0')}-${pad2(now.getMonth() + 1)}-${pad2(now.getDate())}`;
}

/** Local midnight of a calendar date, for formatting only. */
export function localDateOf(date: string): Date {
  const [year, month, day] = civilOf(parseDay(date));
  const local = new Date(year, month - 1, day);
  // Years below 100 would be read as 19xx by the constructor.
  local.setFullYear(year);
  return local;
}

/** A calendar date in a Russian date pattern ("d MMMM" → "5 марта"). */
export function formatCalendarDate(date: string, pattern: string): string {
  return formatDate(localDateOf(date), pattern, { locale: ru });
}
