import {
  closestCenter,
  DndContext,
  DragOverlay,
  PointerSensor,
  useSensor,
  useSensors,
  type Announcements,
  type Collision,
  type CollisionDetection,
  type DragEndEvent,
  type DragOverEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { horizontalListSortingStrategy, SortableContext } from '@dnd-kit/sortable';
import { Plus } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useSearchParams } from 'react-router';
import { useNotesStore, type Tag } from '../../notes';
import { shownTitle } from '../boardKinds';
import { useBoardsStore } from '../boardsStore';
import { addColumnWithPrompt, moveCardTo, moveColumnTo } from '../kanbanActions';
import { loadKanban } from '../kanbanRepository';
import type { KanbanColumn } from '../records';
import { CardEditorDialog } from './CardEditorDialog';
import { swallowClickAfterRelease } from './dragClick';
import { KanbanCardView } from './KanbanCardView';
import { KanbanColumnView } from './KanbanColumnView';
import {
  buildLayout,
  cardOver,
  columnDragId,
  draggedColumnId,
  planCardDrop,
  planColumnDrop,
  type CardLists,
  type KanbanLayout,
} from './kanbanLayout';
import './kanban.css';

/** A drag starts only after this much movement with the button down; less is a click. */
export const KANBAN_DRAG_DISTANCE = 5;

const NO_CARDS: readonly string[] = [];

/** The query parameter naming the card whose editor is open. */
const CARD_PARAM = 'card';

/** What the screen shows: the last load, and the order a drag has made of it so far. */
interface Screen {
  loaded: KanbanLayout;
  columns: readonly KanbanColumn[];
  lists: CardLists;
}

type Dragged = { kind: 'column'; columnId: string } | { kind: 'card'; cardId: string };

function draggedOf(id: string | number): Dragged {
  const columnId = draggedColumnId(id);
  return columnId === null ? { kind: 'card', cardId: String(id) } : { kind: 'column', columnId };
}

/**
 * The candidate whose four corners lie nearest to the dragged card's, by the mean of the four
 * distances rounded to 4 decimals, earlier candidates first on equal distances. The library's own
 * rule gives the same answer but reads every candidate's position eight times per pointer move,
 * each read asking every scrolling ancestor for its offset; on a board of a thousand cards that was
 * a third of a move's work.
 */
const closestCardCorners: CollisionDetection = ({ collisionRect, droppableRects, droppableContainers }) => {
  const { left, top, width, height } = collisionRect;
  const collisions: Collision[] = [];
  for (const droppableContainer of droppableContainers) {
    const rect = droppableRects.get(droppableContainer.id);
    if (!rect) continue;
    const dLeft = rect.left - left;
    const dTop = rect.top - top;
    const dRight = dLeft + rect.width - width;
    const dBottom = dTop + rect.height - height;
    const distance =
      (Math.hypot(dLeft, dTop) +
        Math.hypot(dRight, dTop) +
        Math.hypot(dLeft, dBottom) +
        Math.hypot(dRight, dBottom)) /
      4;
    collisions.push({
      id: droppableContainer.id,
      data: { droppableContainer, value: Number(distance.toFixed(4)) },
    });
  }
  return collisions.sort((a, b) => (a.data?.value as number) - (b.data?.value as number));
};

/** Columns compete only with columns, by centre; cards with columns and cards, by corners. */
const detectTarget: CollisionDetection = (args) => {
  if (draggedColumnId(args.active.id) === null) return closestCardCorners(args);
  const columns = args.droppableContainers.filter((container) => draggedColumnId(container.id) !== null);
  return closestCenter({ ...args, droppableContainers: columns });
};

const SCREEN_READER_INSTRUCTIONS = {
  draggable: 'Карточку и колонку можно перетащить мышью.',
};

function useAnnouncements(screen: Screen | null): Announcements {
  const nameOf = useCallback(
    (id: string | number) => {
      const dragged = draggedOf(id);
      if (dragged.kind === 'card') return shownTitle(screen?.loaded.cards.get(dragged.cardId)?.title ?? '');
      return shownTitle(screen?.columns.find((column) => column.id === dragged.columnId)?.title ?? '');
    },
    [screen],
  );
  return useMemo(
    () => ({
      onDragStart: ({ active }) => `Перетаскивание «${nameOf(active.id)}»`,
      onDragOver: () => undefined,
      onDragEnd: ({ active }) => `«${nameOf(active.id)}» отпущено`,
      onDragCancel: ({ active }) => `Перетаскивание «${nameOf(active.id)}» отменено`,
    }),
    [nameOf],
  );
}

export function KanbanBoard({ boardId }: { boardId: string }) {
  const version = useBoardsStore((state) => state.version);
  const tags = useNotesStore((state) => state.tags);
  const [screen, setScreen] = useState<Screen | null>(null);
  const [dragged, setDragged] = useState<Dragged | null>(null);
  const [reloads, setReloads] = useState(0);
  const [params, setParams] = useSearchParams();

  useEffect(() => {
    let isCurrent = true;
    void loadKanban(boardId).then(({ columns, cards }) => {
      if (!isCurrent) return;
      const loaded = buildLayout(columns, cards);
      setScreen({ loaded, columns: loaded.columns, lists: loaded.lists });
    });
    return () => {
      isCurrent = false;
    };
  }, [boardId, version, reloads]);

  // Undoes what a drag changed only on screen.
  const reload = () => {
    setReloads((count) => count + 1);
  };

  // Cards keep one opener for the board's whole life, so that opening one redraws none of them.
  const setParamsRef = useRef(setParams);
  useLayoutEffect(() => {
    setParamsRef.current = setParams;
  }, [setParams]);
  const setOpenCard = useCallback((cardId: string | null) => {
    setParamsRef.current(
      (previous) => {
        const next = new URLSearchParams(previous);
        if (cardId === null) next.delete(CARD_PARAM);
        else next.set(CARD_PARAM, cardId);
        return next;
      },
      { replace: true },
    );
  }, []);
  const openCard = useCallback(
    (cardId: string) => {
      setOpenCard(cardId);
    },
    [setOpenCard],
  );
  const closeEditor = useCallback(() => {
    setOpenCard(null);
  }, [setOpenCard]);

  const tagsById = useMemo(() => new Map<string, Tag>(tags.map((tag) => [tag.id, tag])), [tags]);
  const announcements = useAnnouncements(screen);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: KANBAN_DRAG_DISTANCE } }),
  );

  if (!screen) return null;
  const { loaded, columns, lists } = screen;
  const editedId = params.get(CARD_PARAM);
  const editedCard = editedId === null ? undefined : loaded.cards.get(editedId);

  const onDragStart = ({ active }: DragStartEvent) => {
    setDragged(draggedOf(active.id));
    swallowClickAfterRelease();
  };

  const onDragOver = ({ active, over }: DragOverEvent) => {
    if (!over || draggedColumnId(active.id) !== null) return;
    const next = cardOver(lists, String(active.id), String(over.id));
    if (next !== lists) setScreen({ ...screen, lists: next });
  };

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    setDragged(null);
    if (!over) {
      reload();
      return;
    }
    const item = draggedOf(active.id);
    if (item.kind === 'column') {
      const overColumnId = draggedColumnId(over.id);
      const plan = overColumnId === null ? null : planColumnDrop(columns, item.columnId, overColumnId);
      if (!plan) return;
      setScreen({ ...screen, columns: plan.columns });
      void moveColumnTo(item.columnId, boardId, plan.index);
      return;
    }
    const plan = planCardDrop(lists, loaded, item.cardId, String(over.id));
    setScreen({ ...screen, lists: plan.lists });
    if (plan.move) void moveCardTo(item.cardId, plan.move.columnId, plan.move.index);
  };

  const onDragCancel = () => {
    setDragged(null);
    reload();
  };

  const draggedCard = dragged?.kind === 'card' ? loaded.cards.get(dragged.cardId) : undefined;
  const draggedColumn =
    dragged?.kind === 'column' ? columns.find((column) => column.id === dragged.columnId) : undefined;

  return (
    <>
      <DndContext
        sensors={sensors}
        collisionDetection={detectTarget}
        accessibility={{ announcements, screenReaderInstructions: SCREEN_READER_INSTRUCTIONS }}
        onDragStart={onDragStart}
        onDragOver={onDragOver}
        onDragEnd={onDragEnd}
        onDragCancel={onDragCancel}
      >
        <div className="kanban-board" data-testid="kanban-board">
          <SortableContext
            items={columns.map((column) => columnDragId(column.id))}
            strategy={horizontalListSortingStrategy}
          >
            {columns.map((column) => (
              <KanbanColumnView
                key={column.id}
                column={column}
                cardIds={lists[column.id] ?? NO_CARDS}
                cards={loaded.cards}
                tagsById={tagsById}
                onOpenCard={openCard}
              />
            ))}
          </SortableContext>
          <button
            type="button"
            className="kanban-add-column"
            onClick={() => void addColumnWithPrompt(boardId)}
          >
            <Plus size={18} aria-hidden />
            Добавить колонку
          </button>
        </div>
        <DragOverlay>
          {draggedCard ? (
            <div className="kanban-card-overlay">
              <KanbanCardView
                card={draggedCard}
                tags={draggedCard.tagIds.flatMap((id) => tagsById.get(id) ?? [])}
              />
            </div>
          ) : draggedColumn ? (
            <div className="kanban-column-overlay">{draggedColumn.title}</div>
          ) : null}
        </DragOverlay>
      </DndContext>
      {editedCard ? (
        <CardEditorDialog key={editedCard.id} card={editedCard} columns={columns} onClose={closeEditor} />
      ) : null}
    </>
  );
}
