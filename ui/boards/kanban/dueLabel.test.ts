import { describe, expect, it } from 'vitest';
import { dueLabel } from './dueLabel';

const TODAY = '2025-03-05';

describe('dueLabel', () => {
  it.each([
    { dueDate: null, isDone: false, label: null },
    { dueDate: '2025-03-05', isDone: false, label: { text: 'Сегодня', tone: 'today' } },
    { dueDate: '2025-03-06', isDone: false, label: { text: 'Завтра', tone: 'plain' } },
    { dueDate: '2025-03-04', isDone: false, label: { text: 'Вчера', tone: 'overdue' } },
    { dueDate: '2025-03-04', isDone: true, label: { text: 'Вчера', tone: 'done' } },
    { dueDate: '2025-03-05', isDone: true, label: { text: 'Сегодня', tone: 'done' } },
    { dueDate: '2024-12-31', isDone: false, label: { text: '31 дек.', tone: 'overdue' } },
    { dueDate: '2025-05-09', isDone: false, label: { text: '9 мая', tone: 'plain' } },
    { dueDate: '2025-09-01', isDone: false, label: { text: '1 сент.', tone: 'plain' } },
  ])('$dueDate, done $isDone', ({ dueDate, isDone, label }) => {
    expect(dueLabel({ dueDate, isDone }, TODAY)).toEqual(label);
  });

  it('knows yesterday and tomorrow across a month and a year', () => {
    expect(dueLabel({ dueDate: '2024-12-31', isDone: false }, '2025-01-01')?.text).toBe('Вчера');
    expect(dueLabel({ dueDate: '2025-03-01', isDone: false }, '2025-02-28')?.text).toBe('Завтра');
  });
});
