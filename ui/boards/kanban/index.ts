export { KanbanBoard } from './KanbanBoard';
export { dueLabel, localDate, type DueLabel, type DueTone } from './dueLabel';
