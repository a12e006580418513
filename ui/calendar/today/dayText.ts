import { formatCalendarDate, parseDay } from '../calendarDates';
import type { CalendarEvent } from '../records';

function capitalised(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** The day the page shows: the address's date when it is a real "yyyy-MM-dd" date, else today. */
export function shownDayOf(dateParam: string | null, today: string): string {
  return dateParam !== null && !Number.isNaN(parseDay(dateParam)) ? dateParam : today;
}

/** Where the page of a day lives: today's page has the plain address. */
export function dayPagePath(date: string, today: string, todayPath: (date: string) => string): string {
  return date === today ? '/today' : todayPath(date);
}

/** "Сегодня" for today, else the weekday ("Четверг"). */
export function dayTitle(date: string, today: string): string {
  return date === today ? 'Сегодня' : capitalised(formatCalendarDate(date, 'EEEE'));
}

/** "Среда, 5 марта 2025" for today, where the title does not name the weekday; else "6 марта 2025". */
export function daySubtitle(date: string, today: string): string {
  return capitalised(formatCalendarDate(date, date === today ? 'EEEE, d MMMM yyyy' : 'd MMMM yyyy'));
}

/** "5 марта 2025": the title of a daily note and the tail of a day note's title. */
export function longDate(date: string): string {
  return formatCalendarDate(date, 'd MMMM yyyy');
}

/** "5 мар., ср". */
export function shortDayLabel(date: string): string {
  return formatCalendarDate(date, 'd MMM, EEEEEE');
}

/** "09:00–10:00", "09:00" without an end time, "Весь день" without a start time. */
export function timeText(event: Pick<CalendarEvent, 'startTime' | 'endTime'>): string {
  if (event.startTime === null) return 'Весь день';
  return event.endTime === null ? event.startTime : `${event.startTime}–${event.endTime}`;
}
