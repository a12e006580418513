import { AlignLeft, CalendarClock, Check, Circle } from 'lucide-react';
import { memo, type SyntheticEvent } from 'react';
import { TagChip, type Tag } from '../../notes';
import { shownTitle } from '../boardKinds';
import { patchCard } from '../kanbanActions';
import type { KanbanCard } from '../records';
import { dueLabel } from './dueLabel';

// The toggle acts alone: a press on it starts no drag, and its click does not open the card.
function keepToToggle(event: SyntheticEvent) {
  event.stopPropagation();
}

/** The face of a card; its slot in the column makes it draggable and opens it. */
export const KanbanCardView = memo(function KanbanCardView({
  card,
  tags,
}: {
  card: KanbanCard;
  tags: readonly Tag[];
}) {
  const due = dueLabel(card);
  const hasDescription = card.description !== '';
  return (
    <div className={card.isDone ? 'kanban-card is-done' : 'kanban-card'}>
      {tags.length > 0 ? (
        <div className="kanban-card-tags">
          {tags.map((tag) => (
            <TagChip key={tag.id} tag={tag} />
          ))}
        </div>
      ) : null}
      <div className="kanban-card-title-row">
        <button
          type="button"
          className="kanban-card-toggle"
          aria-label={card.isDone ? 'Отметить невыполненной' : 'Отметить выполненной'}
          title={card.isDone ? 'Отметить невыполненной' : 'Отметить выполненной'}
          aria-pressed={card.isDone}
          onPointerDown={keepToToggle}
          onKeyDown={keepToToggle}
          onClick={(event) => {
            event.stopPropagation();
            void patchCard(card.id, { isDone: !card.isDone });
          }}
        >
          {card.isDone ? (
            <Check size={12} strokeWidth={3} aria-hidden />
          ) : (
            <Circle size={18} aria-hidden className="kanban-card-toggle-ring" />
          )}
        </button>
        <span className="kanban-card-title">{shownTitle(card.title)}</span>
      </div>
      {due || hasDescription ? (
        <div className="kanban-card-footer">
          {due ? (
            <span className={`kanban-due kanban-due-${due.tone}`} data-testid="due-label">
              <CalendarClock size={14} aria-hidden />
              {due.text}
            </span>
          ) : null}
          {hasDescription ? (
            <AlignLeft
              size={14}
              className="kanban-card-has-description"
              aria-label="Есть описание"
              role="img"
            />
          ) : null}
        </div>
      ) : null}
    </div>
  );
});
