import { confirmDialog } from '../../shared';
import { formatCalendarDate } from '../calendarDates';
import { bumpCalendar } from '../calendarStore';
import { cancelOccurrence, deleteEventSeries } from '../eventRepository';
import type { CalendarEvent } from '../records';

/** Resolves whether the user agreed; the series goes at once, there is no way back. */
export async function confirmDeleteSeries(event: Pick<CalendarEvent, 'id' | 'rrule'>): Promise<boolean> {
  const repeats = event.rrule !== null;
  const confirmed = await confirmDialog({
    title: repeats ? 'Удалить всю серию?' : 'Удалить событие?',
    message: repeats ? 'Будут удалены все повторения этого события.' : undefined,
    confirmLabel: 'Удалить',
    danger: true,
  });
  if (confirmed) {
    await deleteEventSeries(event.id);
    bumpCalendar();
  }
  return confirmed;
}

/** Resolves whether the user agreed; only this date leaves the series. */
export async function confirmDeleteOccurrence(
  event: Pick<CalendarEvent, 'id' | 'title'>,
  date: string,
): Promise<boolean> {
  const confirmed = await confirmDialog({
    title: `Удалить «${event.title}» ${formatCalendarDate(date, 'd MMMM')}?`,
    message: 'Удалится только это повторение, остальные останутся.',
    confirmLabel: 'Удалить',
    danger: true,
  });
  if (confirmed) {
    await cancelOccurrence(event.id, date);
    bumpCalendar();
  }
  return confirmed;
}
