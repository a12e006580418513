import type { KanbanCard, KanbanColumn } from '../records';

/** Column drag ids carry this prefix; card drag ids are bare card ids. */
export const COLUMN_DRAG_PREFIX = 'col:';

export function columnDragId(columnId: string): string {
  return COLUMN_DRAG_PREFIX + columnId;
}

/** The column id of a column drag id, or null for a card's. */
export function draggedColumnId(dragId: string | number): string | null {
  const id = String(dragId);
  return id.startsWith(COLUMN_DRAG_PREFIX) ? id.slice(COLUMN_DRAG_PREFIX.length) : null;
}

/** Card ids of each column, top to bottom. */
export type CardLists = Readonly<Record<string, readonly string[]>>;

/** What one load of a board gives the screen. */
export interface KanbanLayout {
  columns: readonly KanbanColumn[];
  /** Only cards that stand in a loaded column: the others are never shown. */
  cards: ReadonlyMap<string, KanbanCard>;
  lists: CardLists;
}

/** `cards` come in `sort_order` order, which each column's list keeps. */
export function buildLayout(columns: readonly KanbanColumn[], cards: readonly KanbanCard[]): KanbanLayout {
  const lists: Record<string, string[]> = {};
  for (const column of columns) lists[column.id] = [];
  const shown = new Map<string, KanbanCard>();
  for (const card of cards) {
    const list = lists[card.columnId];
    if (!list) continue;
    list.push(card.id);
    shown.set(card.id, card);
  }
  return { columns, cards: shown, lists };
}

export function columnHolding(lists: CardLists, cardId: string): string | undefined {
  return Object.keys(lists).find((columnId) => lists[columnId]?.includes(cardId));
}

function arrayMove<T>(items: readonly T[], from: number, to: number): T[] {
  const moved = [...items];
  const [item] = moved.splice(from, 1);
  if (item !== undefined) moved.splice(to, 0, item);
  return moved;
}

/**
 * A card dragged over another column leaves its list for that column's: before the card it is
 * over, or last when it is over the column itself. Over its own column, nothing changes.
 */
export function cardOver(lists: CardLists, cardId: string, overId: string): CardLists {
  const from = columnHolding(lists, cardId);
  const overColumn = draggedColumnId(overId);
  const to = overColumn ?? columnHolding(lists, overId);
  if (from === undefined || to === undefined || from === to || !(to in lists)) return lists;
  const target = [...(lists[to] ?? [])];
  const at = overColumn === null ? target.indexOf(overId) : -1;
  target.splice(at === -1 ? target.length : at, 0, cardId);
  return { ...lists, [from]: (lists[from] ?? []).filter((id) => id !== cardId), [to]: target };
}

export interface CardDrop {
  lists: CardLists;
  /** The write the drop asks for; null when the card ends where it is stored. */
  move: { columnId: string; index: number } | null;
}

/**
 * Where a dropped card ends: in the column whose list holds it, taking the place of the card it is
 * over there. It is written only when that differs from the stored column or rank.
 */
export function planCardDrop(
  lists: CardLists,
  loaded: KanbanLayout,
  cardId: string,
  overId: string,
): CardDrop {
  const before = columnHolding(lists, cardId);
  let next = cardOver(lists, cardId, overId);
  const columnId = columnHolding(next, cardId);
  const card = loaded.cards.get(cardId);
  if (columnId === undefined || !card) return { lists, move: null };
  const list = next[columnId] ?? [];
  const overIndex = list.indexOf(overId);
  if (columnId === before && overIndex !== -1 && overId !== cardId) {
    next = { ...next, [columnId]: arrayMove(list, list.indexOf(cardId), overIndex) };
  }
  const index = (next[columnId] ?? []).indexOf(cardId);
  const storedRank = (loaded.lists[card.columnId] ?? []).indexOf(cardId);
  const moved = columnId !== card.columnId || index !== storedRank;
  return { lists: next, move: moved ? { columnId, index } : null };
}

/** A column dropped on another takes its index; null when dropped on its own place. */
export function planColumnDrop(
  columns: readonly KanbanColumn[],
  columnId: string,
  overColumnId: string,
): { columns: KanbanColumn[]; index: number } | null {
  const from = columns.findIndex((column) => column.id === columnId);
  const to = columns.findIndex((column) => column.id === overColumnId);
  if (from === -1 || to === -1 || from === to) return null;
  return { columns: arrayMove(columns, from, to), index: to };
}
