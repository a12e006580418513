import { civilOf, dateOfCompact, formatDay, monthsLaterDay, parseDay, weekdayOfDay } from './calendarDates';
import type { RepeatFrequency, RepeatRule, Weekday } from './records';

/** Monday first: a code's index is its weekday number. */
export const WEEKDAYS: readonly Weekday[] = ['MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU'];

const FREQUENCIES: readonly RepeatFrequency[] = ['DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY'];

/** The month walk ends after the first offset above this, so a day that never comes again ends it. */
const MONTH_WALK_LIMIT = 12_000;

const WHOLE_NUMBER = /^\d+$/;

function isWeekday(code: string): code is Weekday {
  return (WEEKDAYS as readonly string[]).includes(code);
}

function isFrequency(text: string | undefined): text is RepeatFrequency {
  return (FREQUENCIES as readonly (string | undefined)[]).includes(text);
}

/**
 * Reads the small subset of RFC 5545 rules the calendar knows; nothing when the frequency is not one
 * of the four. Keys and values are case-sensitive, and keys it does not know are ignored.
 */
export function parseRepeatRule(text: string): RepeatRule | undefined {
  const body = /^rrule:/i.test(text) ? text.slice('RRULE:'.length) : text;
  const parts = new Map<string, string>();
  for (const part of body.split(';')) {
    const [key = '', value = ''] = part.split('=');
    parts.set(key, value);
  }

  const freq = parts.get('FREQ');
  if (!isFrequency(freq)) return undefined;
  const rule: RepeatRule = { freq, interval: 1 };

  const interval = parts.get('INTERVAL');
  if (interval !== undefined && WHOLE_NUMBER.test(interval) && Number(interval) >= 1) {
    rule.interval = Number(interval);
  }
  const byDay = parts.get('BYDAY');
  if (byDay !== undefined) rule.byDay = byDay.split(',').filter(isWeekday);
  const until = parts.get('UNTIL');
  const untilDate = until === undefined ? undefined : dateOfCompact(until);
  if (untilDate !== undefined) rule.until = untilDate;
  // A count below 1 would hide the whole series with no way to see it in the calendar, and the
  // writer treats 0 as "no count" too: such a count sets no limit.
  const count = parts.get('COUNT');
  if (count !== undefined && WHOLE_NUMBER.test(count) && Number(count) >= 1) rule.count = Number(count);
  return rule;
}

/** The rule's text, parts in a fixed order, without the "RRULE:" prefix. */
export function serializeRepeatRule(rule: RepeatRule): string {
  const parts = [`FREQ=${rule.freq}`];
  if (rule.interval > 1) parts.push(`INTERVAL=${rule.interval}`);
  if (rule.byDay && rule.byDay.length > 0) parts.push(`BYDAY=${rule.byDay.join(',')}`);
  if (rule.until) parts.push(`UNTIL=${rule.until.replaceAll('-', '')}`);
  if (rule.count) parts.push(`COUNT=${rule.count}`);
  return parts.join(';');
}

/** The rule's weekdays as numbers (Monday 0), in Monday-to-Sunday order; the start's own when none. */
function weekdaysOf(rule: RepeatRule, startDay: number): number[] {
  const listed = new Set((rule.byDay ?? []).map((code) => WEEKDAYS.indexOf(code)));
  if (listed.size === 0) return [weekdayOfDay(startDay)];
  return [...listed].sort((a, b) => a - b);
}

function* dailyDays(startDay: number, interval: number, skipBefore: number): Generator<number> {
  const first = Math.max(0, Math.floor((skipBefore - startDay) / interval));
  for (let day = startDay + first * interval; ; day += interval) yield day;
}

/** Weeks count from the Monday of the start's week; days of the first week before the start are not taken. */
function* weeklyDays(startDay: number, rule: RepeatRule, skipBefore: number): Generator<number> {
  const weekdays = weekdaysOf(rule, startDay);
  const monday = startDay - weekdayOfDay(startDay);
  const weeksBefore = Math.floor((skipBefore - monday) / 7);
  const firstWeek = Math.max(0, Math.floor(weeksBefore / rule.interval) * rule.interval);
  for (let week = monday + firstWeek * 7; ; week += rule.interval * 7) {
    for (const weekday of weekdays) {
      const day = week + weekday;
      if (day >= startDay) yield day;
    }
  }
}

function* monthlyDays(startDay: number, step: number, skipBefore: number): Generator<number> {
  const [year, month, day] = civilOf(startDay);
  let firstOffset = 0;
  if (skipBefore > startDay) {
    const [skipYear, skipMonth] = civilOf(skipBefore);
    const monthsBefore = skipYear * 12 + skipMonth - (year * 12 + month);
    firstOffset = Math.max(0, Math.floor(monthsBefore / step) * step);
    // The walk from the start would have ended before reaching this offset.
    if (firstOffset - step > MONTH_WALK_LIMIT) return;
  }
  for (let offset = firstOffset; ; offset += step) {
    const candidate = monthsLaterDay(year, month, day, offset);
    if (!Number.isNaN(candidate)) yield candidate;
    if (offset > MONTH_WALK_LIMIT) return;
  }
}

/**
 * The candidate days of a series, ascending and in principle endless. `skipBefore` lets the walk
 * start late: it leaves out only days before it, though it may still yield some of those. Only a
 * caller that does not number the series (no count) may pass it.
 */
function candidateDays(startDay: number, rule: RepeatRule, skipBefore = -Infinity): Generator<number> {
  switch (rule.freq) {
    case 'DAILY':
      return dailyDays(startDay, rule.interval, skipBefore);
    case 'WEEKLY':
      return weeklyDays(startDay, rule, skipBefore);
    case 'MONTHLY':
      return monthlyDays(startDay, rule.interval, skipBefore);
    case 'YEARLY':
      return monthlyDays(startDay, 12 * rule.interval, skipBefore);
  }
}

/** The candidate dates of a series from its start date, lazily. */
export function* repeatCandidates(startDate: string, rule: RepeatRule): Generator<string> {
  const startDay = parseDay(startDate);
  if (Number.isNaN(startDay)) return;
  for (const day of candidateDays(startDay, rule)) yield formatDay(day);
}

/**
 * Start dates of a series' occurrences that touch from…to: begin on or before `to` and end, `durationDays`
 * later, on or after `from`. `count` numbers the series from its first date whatever the range, and
 * `until` is inclusive. An unreadable rule makes the event a one-off one.
 */
export function occurrenceDatesInRange(
  startDate: string,
  durationDays: number,
  ruleText: string | null,
  from: string,
  to: string,
): string[] {
  const rule = ruleText === null ? undefined : parseRepeatRule(ruleText);
  const startDay = parseDay(startDate);
  const fromDay = parseDay(from);
  const toDay = parseDay(to);
  if (!rule || Number.isNaN(startDay + fromDay + toDay)) {
    // A broken stored date must not send the walk on for ever: such an event is shown once, as stored.
    const touches = Number.isNaN(startDay + fromDay + toDay)
      ? startDate >= from && startDate <= to
      : startDay <= toDay && startDay + durationDays >= fromDay;
    return touches ? [startDate] : [];
  }

  return occurrenceDaysInRange(startDay, durationDays, rule, fromDay, toDay).map(formatDay);
}

/** The walk of `occurrenceDatesInRange` for a readable rule and real dates, on day numbers. */
export function occurrenceDaysInRange(
  startDay: number,
  durationDays: number,
  rule: RepeatRule,
  fromDay: number,
  toDay: number,
): number[] {
  const firstUseful = fromDay - durationDays;
  const untilDay = rule.until === undefined ? Infinity : parseDay(rule.until);
  const lastDay = Math.min(toDay, untilDay);
  const { count } = rule;
  const days: number[] = [];
  let taken = 0;
  for (const day of candidateDays(startDay, rule, count === undefined ? firstUseful : -Infinity)) {
    if (day > lastDay || (count !== undefined && taken >= count)) break;
    taken += 1;
    if (day >= firstUseful) days.push(day);
  }
  return days;
}
