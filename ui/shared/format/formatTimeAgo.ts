import { nowMs } from '../../data';
import { russianPlural } from './russianPlural';

const MINUTES_IN_DAY = 1440;
const MINUTES_IN_MONTH = 43200;

type Forms = readonly [string, string, string];

const MINUTE_FORMS: Forms = ['минуту', 'минуты', 'минут'];
const HOUR_FORMS: Forms = ['часа', 'часов', 'часов'];
const DAY_FORMS: Forms = ['день', 'дня', 'дней'];
const ABOUT_MONTH_FORMS: Forms = ['месяца', 'месяцев', 'месяцев'];
const MONTH_FORMS: Forms = ['месяц', 'месяца', 'месяцев'];
const OVER_YEAR_FORMS: Forms = ['года', 'лет', 'лет'];
const YEAR_FORMS: Forms = ['год', 'года', 'лет'];

function counted(count: number, forms: Forms, prefix = ''): string {
  return `${prefix}${count} ${russianPlural(count, forms)} назад`;
}

/** Minutes east of UTC, so that a later moment in summer time has the larger value. */
function offsetSeconds(date: Date): number {
  return -date.getTimezoneOffset() * 60;
}

/** Whole calendar months from `earlier` to `later`: a month counts once its day and time come round. */
function wholeCalendarMonths(earlier: Date, later: Date): number {
  const months = (later.getFullYear() - earlier.getFullYear()) * 12 + (later.getMonth() - earlier.getMonth());
  const pointInMonth = (date: Date) => [
    date.getDate(),
    date.getHours(),
    date.getMinutes(),
    date.getSeconds(),
    date.getMilliseconds(),
  ];
  const laterPoint = pointInMonth(later);
  const earlierPoint = pointInMonth(earlier);
  const index = laterPoint.findIndex((value, at) => value !== earlierPoint[at]);
  const notYetReached = index !== -1 && (laterPoint[index] ?? 0) < (earlierPoint[index] ?? 0);
  return notYetReached ? months - 1 : months;
}

/**
 * How long ago a past moment was, in Russian words ("около 2 часов назад"). A time later than
 * now, which only a clock change can produce, reads as "меньше минуты назад".
 */
export function formatTimeAgo(time: number, now = nowMs()): string {
  const earlier = new Date(time);
  const later = new Date(now);
  const seconds = Math.trunc((now - time) / 1000) - (offsetSeconds(later) - offsetSeconds(earlier));
  const minutes = Math.max(0, Math.round(seconds / 60));

  if (minutes === 0) return 'меньше минуты назад';
  if (minutes < 45) return counted(minutes, MINUTE_FORMS);
  if (minutes < 90) return counted(1, HOUR_FORMS, 'около ');
  if (minutes < MINUTES_IN_DAY) return counted(Math.round(minutes / 60), HOUR_FORMS, 'около ');
  if (minutes < 2520) return counted(1, DAY_FORMS);
  if (minutes < MINUTES_IN_MONTH) return counted(Math.round(minutes / MINUTES_IN_DAY), DAY_FORMS);
  if (minutes < 2 * MINUTES_IN_MONTH) {
    return counted(Math.round(minutes / MINUTES_IN_MONTH), ABOUT_MONTH_FORMS, 'около ');
  }

  const calendarMonths = wholeCalendarMonths(earlier, later);
  if (calendarMonths < 12) return counted(Math.round(minutes / MINUTES_IN_MONTH), MONTH_FORMS);
  const years = Math.floor(calendarMonths / 12);
  const rest = calendarMonths % 12;
  if (rest < 3) return counted(years, OVER_YEAR_FORMS, 'около ');
  if (rest < 9) return counted(years, OVER_YEAR_FORMS, 'больше ');
  return counted(years + 1, YEAR_FORMS, 'почти ');
}
