import { bumpCalendar } from '../calendarStore';
import { dueCards } from '../dueCardSource';
import { listOverdueTasks, setOccurrenceDone } from '../eventRepository';
import type { Occurrence } from '../records';
import { mergeOverdue } from './dayItems';

/** Undone one-off tasks and undone cards that were due before `today`, the latest first. */
export async function loadOverdue(today: string): Promise<Occurrence[]> {
  const [events, cards] = await Promise.all([
    listOverdueTasks(today),
    dueCards().listOverdueOccurrences(today),
  ]);
  return mergeOverdue(events, cards);
}

/** Marks an overdue item done; a card is ticked on its board, which reloads the calendar itself. */
export async function completeOverdue(item: Occurrence): Promise<void> {
  if (item.card) {
    await dueCards().setCardDone(item.card.id, true);
    return;
  }
  await setOccurrenceDone(item.event, item.startDate, true);
  bumpCalendar();
}
