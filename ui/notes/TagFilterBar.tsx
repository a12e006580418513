import type { CSSProperties } from 'react';
import { recordColor } from '../data';
import { DropdownMenu } from '../shared';
import type { Tag } from './records';
import { deleteTagWithConfirm, renameTagWithPrompt } from './tagActions';
import './tags.css';

export interface TagFilterBarProps {
  /** Already narrowed by the owner with `offeredFilterTags`. */
  tags: readonly Tag[];
  selectedIds: readonly string[];
  onChange: (selectedIds: string[]) => void;
}

export function TagFilterBar({ tags, selectedIds, onChange }: TagFilterBarProps) {
  const toggle = (id: string) => {
    onChange(
      selectedIds.includes(id) ? selectedIds.filter((selected) => selected !== id) : [...selectedIds, id],
    );
  };

  const remove = async (tag: Tag) => {
    if (await deleteTagWithConfirm(tag)) onChange(selectedIds.filter((selected) => selected !== tag.id));
  };

  return (
    <div className="tag-filter-bar">
      <button
        type="button"
        className={
          selectedIds.length === 0 ? 'tag-filter tag-filter-all tag-filter-on' : 'tag-filter tag-filter-all'
        }
        aria-pressed={selectedIds.length === 0}
        onClick={() => {
          onChange([]);
        }}
      >
        Все
      </button>
      {tags.map((tag) => {
        const isSelected = selectedIds.includes(tag.id);
        return (
          <DropdownMenu
            key={tag.id}
            align="start"
            items={[
              { label: 'Переименовать', onSelect: () => void renameTagWithPrompt(tag) },
              { label: 'Удалить тег', danger: true, onSelect: () => void remove(tag) },
            ]}
            trigger={(open) => (
              <button
                type="button"
                className={isSelected ? 'tag-filter tag-filter-on' : 'tag-filter'}
                style={{ '--tag-color': recordColor(tag) } as CSSProperties}
                aria-pressed={isSelected}
                onClick={() => {
                  toggle(tag.id);
                }}
                onContextMenu={(event) => {
                  event.preventDefault();
                  open();
                }}
              >
                <span className="tag-dot" aria-hidden="true" />
                {tag.name}
              </button>
            )}
          />
        );
      })}
    </div>
  );
}
