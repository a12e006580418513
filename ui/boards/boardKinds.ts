import { Network, PenTool, SquareKanban, type LucideIcon } from 'lucide-react';
import type { BoardKind } from './records';

export interface BoardKindInfo {
  kind: BoardKind;
  label: string;
  /** The title a new board of this kind starts with. */
  untitledTitle: string;
  icon: LucideIcon;
  tileColor: string;
}

/** In the order of the "Новая доска" menu. */
export const BOARD_KINDS: readonly BoardKindInfo[] = [
  {
    kind: 'kanban',
    label: 'Kanban',
    untitledTitle: 'Новая Kanban-доска',
    icon: SquareKanban,
    tileColor: '#0090ff',
  },
  {
    kind: 'drawing',
    label: 'Рисование',
    untitledTitle: 'Новый рисунок',
    icon: PenTool,
    tileColor: '#f76b15',
  },
  { kind: 'diagram', label: 'Схема', untitledTitle: 'Новая схема', icon: Network, tileColor: '#30a46c' },
];

export const DEFAULT_KANBAN_COLUMNS: readonly string[] = ['Нужно сделать', 'В работе', 'Готово'];

export function boardKindInfo(kind: BoardKind): BoardKindInfo {
  const info = BOARD_KINDS.find((known) => known.kind === kind);
  if (!info) throw new Error(`Unknown board kind: ${kind}`);
  return info;
}

/** What a record with an empty title is called wherever it is shown. */
export const UNTITLED = 'Без названия';

export function shownTitle(title: string): string {
  return title === '' ? UNTITLED : title;
}
