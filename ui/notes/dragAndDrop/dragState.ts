import { create } from 'zustand';
import type { DragItem, DropIndicator } from './dragItems';

interface DragState {
  /** What is being dragged, from the moment the drag starts until it ends. */
  item: DragItem | null;
  /** The position a drop would take now, drawn by the folder row it names. */
  indicator: DropIndicator | null;
}

export const useDragState = create<DragState>(() => ({ item: null, indicator: null }));

export function startDragState(item: DragItem | null) {
  useDragState.setState({ item, indicator: null });
}

/** Pointer moves arrive many times a second; rows re-render only when the position really changes. */
export function setDropIndicator(indicator: DropIndicator | null) {
  const current = useDragState.getState().indicator;
  if (current?.folderId === indicator?.folderId && current?.position === indicator?.position) return;
  useDragState.setState({ indicator });
}

export function clearDragState() {
  useDragState.setState({ item: null, indicator: null });
}
