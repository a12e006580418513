import { addDays, format, parseISO } from 'date-fns';
import { ru } from 'date-fns/locale';
import type { KanbanCard } from '../records';

export type DueTone = 'done' | 'overdue' | 'today' | 'plain';

export interface DueLabel {
  text: string;
  tone: DueTone;
}

const DATE_FORMAT = 'yyyy-MM-dd';

export function localDate(date: Date = new Date()): string {
  return format(date, DATE_FORMAT);
}

/** The due date in words relative to `today` ("yyyy-MM-dd", local), and how urgent it looks. */
export function dueLabel(card: Pick<KanbanCard, 'dueDate' | 'isDone'>, today = localDate()): DueLabel | null {
  const { dueDate } = card;
  if (dueDate === null || dueDate === '') return null;
  const day = parseISO(today);
  const near: Record<string, string> = {
    [today]: 'Сегодня',
    [format(addDays(day, 1), DATE_FORMAT)]: 'Завтра',
    [format(addDays(day, -1), DATE_FORMAT)]: 'Вчера',
  };
  const due = parseISO(dueDate);
  const text =
    near[dueDate] ?? (Number.isNaN(due.getTime()) ? dueDate : format(due, 'd MMM', { locale: ru }));
  let tone: DueTone = 'plain';
  if (card.isDone) tone = 'done';
  else if (dueDate < today) tone = 'overdue';
  else if (dueDate === today) tone = 'today';
  return { text, tone };
}
