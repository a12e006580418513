import { Plus, X } from 'lucide-react';
import { useId, useState, type KeyboardEvent } from 'react';
import { recordColor } from '../data';
import { refreshNotes, useNotesStore } from './notesStore';
import type { Tag } from './records';
import { TagChip } from './TagChip';
import { ensureTag } from './tagRepository';
import { suggestTags, type TagSuggestion } from './tagSuggestions';
import './tags.css';

export interface TagPickerProps {
  tagIds: readonly string[];
  /** May write at once (a note) or only update the owner's copy (a dialog saved later). */
  onChange: (tagIds: string[]) => void | Promise<void>;
  disabled?: boolean;
}

export function TagPicker({ tagIds, onChange, disabled = false }: TagPickerProps) {
  const tags = useNotesStore((state) => state.tags);
  const [input, setInput] = useState('');
  const [isOpen, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(0);
  const listId = useId();

  const chosen = tagIds.flatMap((id) => tags.find((tag) => tag.id === id) ?? []);
  const suggestions = suggestTags(tags, tagIds, input);
  const active = Math.min(highlight, suggestions.length - 1);

  const change = async (next: string[]) => {
    await onChange(next);
    await refreshNotes();
  };

  const remove = (id: string) => change(tagIds.filter((tagId) => tagId !== id));

  const choose = async (suggestion: TagSuggestion) => {
    setInput('');
    setHighlight(0);
    const id = suggestion.kind === 'tag' ? suggestion.tag.id : await ensureTag(suggestion.name);
    // A created name may turn out to be a tag already chosen; the reload still shows it.
    if (tagIds.includes(id)) await refreshNotes();
    else await change([...tagIds, id]);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    switch (event.key) {
      case 'ArrowDown':
        event.preventDefault();
        setOpen(true);
        setHighlight(Math.max(0, Math.min(active + 1, suggestions.length - 1)));
        break;
      case 'ArrowUp':
        event.preventDefault();
        setHighlight(Math.max(0, active - 1));
        break;
      case 'Enter': {
        const suggestion = suggestions[active];
        if (!suggestion) return;
        event.preventDefault();
        void choose(suggestion);
        break;
      }
      case 'Escape':
        setOpen(false);
        event.currentTarget.blur();
        break;
      case 'Backspace': {
        const last = chosen.at(-1);
        if (input === '' && last) void remove(last.id);
        break;
      }
    }
  };

  return (
    <div className="tag-picker">
      {chosen.map((tag) => (
        <TagChip key={tag.id} tag={tag} size="medium">
          {disabled ? null : (
            <button
              type="button"
              className="tag-chip-remove"
              aria-label={`Убрать тег ${tag.name}`}
              title={`Убрать тег ${tag.name}`}
              onClick={() => void remove(tag.id)}
            >
              <X size={12} aria-hidden="true" />
            </button>
          )}
        </TagChip>
      ))}
      {disabled ? null : (
        <div className="tag-picker-field">
          <Plus size={16} aria-hidden="true" className="tag-picker-plus" />
          <input
            className="tag-picker-input"
            role="combobox"
            aria-expanded={isOpen}
            aria-controls={listId}
            aria-autocomplete="list"
            aria-activedescendant={isOpen && active >= 0 ? `${listId}-${active}` : undefined}
            placeholder="тег"
            value={input}
            onChange={(event) => {
              setInput(event.target.value);
              setOpen(true);
              setHighlight(0);
            }}
            onFocus={() => {
              setOpen(true);
            }}
            onBlur={() => {
              setOpen(false);
            }}
            onKeyDown={onKeyDown}
          />
          {isOpen ? (
            <SuggestionList
              id={listId}
              suggestions={suggestions}
              active={active}
              anyTags={tags.length > 0}
              onHighlight={setHighlight}
              onChoose={(suggestion) => void choose(suggestion)}
            />
          ) : null}
        </div>
      )}
    </div>
  );
}

function SuggestionList(props: {
  id: string;
  suggestions: readonly TagSuggestion[];
  active: number;
  anyTags: boolean;
  onHighlight: (index: number) => void;
  onChoose: (suggestion: TagSuggestion) => void;
}) {
  const { id, suggestions, active, anyTags, onHighlight, onChoose } = props;
  if (suggestions.length === 0) {
    return (
      <div id={id} className="tag-picker-list tag-picker-empty">
        {anyTags ? 'Все теги уже добавлены' : 'Введите название нового тега'}
      </div>
    );
  }
  return (
    <ul id={id} role="listbox" className="tag-picker-list">
      {suggestions.map((suggestion, index) => (
        <li
          key={suggestion.kind === 'tag' ? suggestion.tag.id : 'create'}
          id={`${id}-${index}`}
          role="option"
          aria-selected={index === active}
          className="tag-picker-option"
          onMouseEnter={() => {
            onHighlight(index);
          }}
          // The input keeps the focus, or leaving it would close the list before the click lands.
          onMouseDown={(event) => {
            event.preventDefault();
          }}
          onClick={() => {
            onChoose(suggestion);
          }}
        >
          {suggestion.kind === 'tag' ? (
            <TagOption tag={suggestion.tag} />
          ) : (
            <CreateOption name={suggestion.name} />
          )}
        </li>
      ))}
    </ul>
  );
}

function TagOption({ tag }: { tag: Tag }) {
  return (
    <>
      <span className="tag-dot" style={{ background: recordColor(tag) }} aria-hidden="true" />
      <span className="tag-picker-option-name">{tag.name}</span>
    </>
  );
}

function CreateOption({ name }: { name: string }) {
  return (
    <>
      <Plus size={16} aria-hidden="true" />
      <span className="tag-picker-option-name">Создать «{name}»</span>
    </>
  );
}
