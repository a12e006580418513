import { format, isSameDay, isSameYear, subDays } from 'date-fns';
import { ru } from 'date-fns/locale';
import { nowMs } from '../../data';

/** The short date of a notes-list row: the closer the time, the less of the date it needs. */
export function formatListDate(time: number, now = nowMs()): string {
  const date = new Date(time);
  const today = new Date(now);
  if (isSameDay(date, today)) return format(date, 'HH:mm');
  if (isSameDay(date, subDays(today, 1))) return `вчера, ${format(date, 'HH:mm')}`;
  if (isSameYear(date, today)) return format(date, 'd MMM', { locale: ru });
  return format(date, 'dd.MM.yyyy');
}
