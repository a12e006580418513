import { shownTitle } from './boardKinds';
import type { CardOccurrence, DueCard } from './records';

/** The one colour of kanban cards among calendar items. */
export const CARD_TASK_COLOR = '#8e4ec6';

/** A due card as an all-day, one-day task of the calendar, described by its board's title. */
export function dueCardToOccurrence(card: DueCard): CardOccurrence {
  const key = `card:${card.id}`;
  return {
    key,
    startDate: card.dueDate,
    endDate: card.dueDate,
    isDone: card.isDone,
    card: { id: card.id, boardId: card.boardId },
    event: {
      id: key,
      kind: 'task',
      title: shownTitle(card.title),
      description: card.boardTitle,
      startDate: card.dueDate,
      endDate: card.dueDate,
      startTime: null,
      endTime: null,
      color: CARD_TASK_COLOR,
      isDone: card.isDone,
      rrule: null,
      createdAt: 0,
      updatedAt: 0,
      deletedAt: null,
    },
  };
}
