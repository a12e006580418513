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
import { useNotesStore } from '../notesStore';
import { displayTitle } from '../noteRowLink';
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

// Scrolling starts only at the very edge of a list: rows near the ends of a tall folder tree must
// stay still long enough to be aimed at. Sideways there is nothing to scroll.
const AUTO_SCROLL = { threshold: { x: 0, y: 0.06 } };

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
  return item.type === 'note' ? displayTitle(item.title) : item.name;
}

const ANNOUNCEMENTS: Announcements = {
  onDragStart: ({ active }) => `Перетаскивание «${itemName(active.data.current)}»`,
  onDragOver: () => undefined,
  onDragEnd: ({ active }) => `«${itemName(active.data.current)}» отпущено`,
  onDragCancel: ({ active }) => `Перетаскивание «${itemName(active.data.current)}» отменено`,
};

/**
 * The browser sends a click after the button that ended a drag is released over the dragged row; it
 * must not also open the note or folder that was just dragged. Armed at the drag's start and fired
 * on that release (a drag cancelled by Escape is released later), it catches only that one click.
 */
function swallowClickAfterRelease() {
  const swallow = (event: MouseEvent) => {
    event.stopPropagation();
    event.preventDefault();
  };
  window.addEventListener(
    'pointerup',
    () => {
      window.addEventListener('click', swallow, { capture: true, once: true });
      setTimeout(() => {
        window.removeEventListener('click', swallow, { capture: true });
      }, 0);
    },
    { capture: true, once: true },
  );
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
    void performDrop(item, asFolderTarget(over?.data.current), position);
  };

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={pointerWithin}
      accessibility={{ announcements: ANNOUNCEMENTS }}
      autoScroll={AUTO_SCROLL}
      onDragStart={({ active }: DragStartEvent) => {
        startDragState(asDragItem(active.data.current));
        swallowClickAfterRelease();
      }}
      onDragMove={showPosition}
      onDragOver={showPosition}
      onDragEnd={drop}
      onDragCancel={clearDragState}
    >
      {children}
    </DndContext>
  );
}
