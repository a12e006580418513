import { SortableContext, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { Ellipsis, Pencil, Trash2 } from 'lucide-react';
import { memo, useCallback, useMemo, useRef, type SyntheticEvent } from 'react';
import { DropdownMenu, IconButton } from '../../shared';
import type { Tag } from '../../notes';
import { shownTitle } from '../boardKinds';
import { deleteColumnWithConfirm, renameColumnWithPrompt } from '../kanbanActions';
import type { KanbanCard, KanbanColumn } from '../records';
import { AddCardForm } from './AddCardForm';
import { useCardWindow } from './cardWindow';
import { KanbanCardView } from './KanbanCardView';
import { columnDragId } from './kanbanLayout';

// The column menu acts alone: pressing it starts no drag of the column.
function keepToMenu(event: SyntheticEvent) {
  event.stopPropagation();
}

function cardTags(card: KanbanCard, tagsById: ReadonlyMap<string, Tag>): Tag[] {
  return card.tagIds.flatMap((id) => tagsById.get(id) ?? []);
}

const SortableCard = memo(function SortableCard({
  card,
  tagsById,
  onOpen,
  measurer,
}: {
  card: KanbanCard;
  tagsById: ReadonlyMap<string, Tag>;
  onOpen: (cardId: string) => void;
  /** Learns the card's drawn height, which the column's window needs. */
  measurer: ResizeObserver;
}) {
  const { setNodeRef, listeners, transform, transition, isDragging } = useSortable({ id: card.id });
  // The same list while the card and the tags do, so a drag redraws the slot and not the face.
  const tags = useMemo(() => cardTags(card, tagsById), [card, tagsById]);
  const attach = useCallback(
    (element: HTMLDivElement | null) => {
      setNodeRef(element);
      if (!element) return undefined;
      measurer.observe(element);
      return () => {
        measurer.unobserve(element);
      };
    },
    [setNodeRef, measurer],
  );
  return (
    <div
      ref={attach}
      className={isDragging ? 'kanban-card-slot is-dragged' : 'kanban-card-slot'}
      style={{ transform: CSS.Translate.toString(transform), transition }}
      role="button"
      tabIndex={0}
      aria-label={shownTitle(card.title)}
      data-card-id={card.id}
      {...listeners}
      onClick={() => {
        onOpen(card.id);
      }}
      onKeyDown={(event) => {
        if ((event.key === 'Enter' || event.key === ' ') && event.target === event.currentTarget) {
          event.preventDefault();
          onOpen(card.id);
        }
      }}
    >
      <KanbanCardView card={card} tags={tags} />
    </div>
  );
});

export interface KanbanColumnViewProps {
  column: KanbanColumn;
  /** The cards shown in the column, top to bottom; the same list until they change. */
  cardIds: readonly string[];
  /** Every card of the last load, by id. */
  cards: ReadonlyMap<string, KanbanCard>;
  tagsById: ReadonlyMap<string, Tag>;
  onOpenCard: (cardId: string) => void;
}

export const KanbanColumnView = memo(function KanbanColumnView({
  column,
  cardIds,
  cards: allCards,
  tagsById,
  onOpenCard,
}: KanbanColumnViewProps) {
  const cards = useMemo(() => cardIds.flatMap((id) => allCards.get(id) ?? []), [cardIds, allCards]);
  const { setNodeRef, listeners, transform, transition, isDragging } = useSortable({
    id: columnDragId(column.id),
  });
  const done = cards.filter((card) => card.isDone).length;
  const scroller = useRef<HTMLDivElement>(null);
  const { range, observer } = useCardWindow(cards, scroller);

  return (
    <section
      ref={setNodeRef}
      className={isDragging ? 'kanban-column is-dragged' : 'kanban-column'}
      style={{ transform: CSS.Translate.toString(transform), transition }}
      aria-label={shownTitle(column.title)}
      data-column-id={column.id}
    >
      <header className="kanban-column-header" {...listeners}>
        <h2 className="kanban-column-title">{column.title}</h2>
        <span className="kanban-column-count" title={`Выполнено ${done} из ${cards.length}`}>
          {cards.length}
        </span>
        <span className="kanban-column-menu" onPointerDown={keepToMenu} onKeyDown={keepToMenu}>
          <DropdownMenu
            items={[
              { label: 'Переименовать', icon: Pencil, onSelect: () => void renameColumnWithPrompt(column) },
              {
                label: 'Удалить колонку',
                icon: Trash2,
                danger: true,
                onSelect: () => void deleteColumnWithConfirm(column, cards.length),
              },
            ]}
            trigger={(open) => (
              <IconButton label="Меню колонки" onClick={open}>
                <Ellipsis size={18} aria-hidden />
              </IconButton>
            )}
          />
        </span>
      </header>
      <SortableContext items={cardIds as string[]} strategy={verticalListSortingStrategy}>
        <div ref={scroller} className="kanban-column-cards">
          <div
            className="kanban-column-window"
            style={{ paddingTop: range.padTop, paddingBottom: range.padBottom }}
          >
            {cards.slice(range.first, range.last).map((card) => (
              <SortableCard
                key={card.id}
                card={card}
                tagsById={tagsById}
                onOpen={onOpenCard}
                measurer={observer}
              />
            ))}
          </div>
        </div>
      </SortableContext>
      <AddCardForm boardId={column.boardId} columnId={column.id} />
    </section>
  );
});
