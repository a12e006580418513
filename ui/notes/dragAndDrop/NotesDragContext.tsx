import {
  DndContext,
  PointerSensor,
  pointerWithin,
  useSensor,
  useSensors,
  type Announcements,
  type DragEndEvent,
  type DragMoveEvent,
  type DragStartEvent,
  type Over,
} from '@dnd-kit/core';
import { useEffect, type ReactNode } from 'react';
import { useNotesStore } from '../../shell/stores';
import { performDrop } from './dropActions';
import {
  asDragItem,
  asFolderTarget,
  FOLDER_ROW_ATTRIBUTE,
  type DragItem,
  type DropPosition,
} from './dragItems';
import { dropPosition } from './dropPosition';
import { clearDragState, setDropIndicator, startDragState } from './dragState';
import { pointerPosition, trackPointer } from './pointerTracking';

/** A drag starts only after this much movement, so a click on a row still opens it. */
export const DRAG_ACTIVATION_DISTANCE = 6;

function rowRect(folderId: string, over: Over): { top: number; height: number } {
  const row = document.querySelector(`[${FOLDER_ROW_ATTRIBUTE}="${CSS.escape(folderId)}"]`);
  return row?.getBoundingClientRect() ?? over.rect;
}

function positionFor(item: DragItem | null, over: Over | null): DropPosition | null {
  const target = asFolderTarget(over?.data.current);
  if (!over || !target || target.folderId === null) return null;
  return dropPosition({
    dragged: item,
    target,
    pointerY: pointerPosition().y,
    targetRect: rowRect(target.folderId, over),
    folders: useNotesStore.getState().folders,
  });
}

function itemName(data: unknown): string {
  const item = asDragItem(data);
  if (!item) return '';
  return item.type === 'note' ? item.title || 'Без названия' : item.name;
}

const ANNOUNCEMENTS: Announcements = {
  onDragStart: ({ active }) => `Перетаскивание «${itemName(active.data.current)}»`,
  onDragOver: () => undefined,
  onDragEnd: ({ active }) => `«${itemName(active.data.current)}» отпущено`,
  onDragCancel: ({ active }) => `Перетаскивание «${itemName(active.data.current)}» отменено`,
};

/**
 * A click arrives after a drag released over its own source; it must not also open the note or
 * folder that was just dragged.
 */
function swallowClickAfterDrag() {
  const swallow = (event: MouseEvent) => {
    event.stopPropagation();
    event.preventDefault();
  };
  window.addEventListener('click', swallow, { capture: true, once: true });
  setTimeout(() => {
    window.removeEventListener('click', swallow, { capture: true });
  }, 0);
}

/** The one drag-and-drop context of the frame: notes and folders onto folders and the top level. */
export function NotesDragContext({ children }: { children: ReactNode }) {
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: DRAG_ACTIVATION_DISTANCE } }),
  );
  useEffect(() => trackPointer(), []);

  const showPosition = ({ active, over }: DragMoveEvent) => {
    const position = positionFor(asDragItem(active.data.current), over);
    const folderId = asFolderTarget(over?.data.current)?.folderId;
    setDropIndicator(position && folderId ? { folderId, position } : null);
  };

  const drop = ({ active, over }: DragEndEvent) => {
    const item = asDragItem(active.data.current);
    const position = positionFor(item, over);
    clearDragState();
    swallowClickAfterDrag();
    void performDrop(item, asFolderTarget(over?.data.current), position);
  };

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={pointerWithin}
      accessibility={{ announcements: ANNOUNCEMENTS }}
      onDragStart={({ active }: DragStartEvent) => {
        startDragState(asDragItem(active.data.current));
      }}
      onDragMove={showPosition}
      onDragOver={showPosition}
      onDragEnd={drop}
      onDragCancel={() => {
        clearDragState();
        swallowClickAfterDrag();
      }}
    >
      {children}
    </DndContext>
  );
}
