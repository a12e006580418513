import { boardPath } from '../shared';
import { bumpCalendar, openEventEditor } from './calendarStore';
import { dueCards } from './dueCardSource';
import { loadEventsInRange, setOccurrenceDone } from './eventRepository';
import { expandOccurrences } from './occurrences';
import type { Occurrence } from './records';

/** The occurrences of events in from…to, followed by the kanban cards due in it; both read at once. */
export async function loadOccurrences(from: string, to: string): Promise<Occurrence[]> {
  const [{ events, exceptions }, cards] = await Promise.all([
    loadEventsInRange(from, to),
    dueCards().listDueOccurrences(from, to),
  ]);
  return [...expandOccurrences(events, exceptions, from, to), ...cards];
}

export async function toggleOccurrenceDone(occurrence: Occurrence): Promise<void> {
  if (occurrence.card) {
    await dueCards().setCardDone(occurrence.card.id, !occurrence.isDone);
    return;
  }
  await setOccurrenceDone(occurrence.event, occurrence.startDate, !occurrence.isDone);
  bumpCalendar();
}

/** A card opens on its board with its editor; an event in the event editor, for this occurrence. */
export function openOccurrence(occurrence: Occurrence, navigate: (path: string) => void): void {
  if (occurrence.card) {
    navigate(boardPath(occurrence.card.boardId, occurrence.card.id));
    return;
  }
  openEventEditor({ eventId: occurrence.event.id, occurrenceDate: occurrence.startDate });
}
