import { describe, expect, it } from 'vitest';
import { CARD_TASK_COLOR, dueCardToOccurrence } from './dueCards';

describe('dueCardToOccurrence', () => {
  it('makes an all-day, one-day task in the card colour, described by its board', () => {
    const occurrence = dueCardToOccurrence({
      id: 'k1',
      boardId: 'b1',
      boardTitle: 'Ремонт',
      title: '',
      dueDate: '2025-03-05',
      isDone: true,
    });

    expect(CARD_TASK_COLOR).toBe('#8e4ec6');
    expect(occurrence).toEqual({
      key: 'card:k1',
      startDate: '2025-03-05',
      endDate: '2025-03-05',
      isDone: true,
      card: { id: 'k1', boardId: 'b1' },
      event: {
        id: 'card:k1',
        kind: 'task',
        title: 'Без названия',
        description: 'Ремонт',
        startDate: '2025-03-05',
        endDate: '2025-03-05',
        startTime: null,
        endTime: null,
        color: '#8e4ec6',
        isDone: true,
        rrule: null,
        createdAt: 0,
        updatedAt: 0,
        deletedAt: null,
      },
    });
  });
});
