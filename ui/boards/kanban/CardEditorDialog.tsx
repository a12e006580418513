import { ChevronDown, Trash2, X } from 'lucide-react';
import { useEffect, useId, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { confirmDialog, DropdownMenu, IconButton, ModalBackdrop, useDialogStore } from '../../shared';
import { TagPicker } from '../../notes';
import { deleteCardWithConfirm, saveCardEdits } from '../kanbanActions';
import type { KanbanCard, KanbanColumn } from '../records';

/** The editor's copy of the card; `dueDate` is empty text for none. */
interface WorkingCopy {
  title: string;
  description: string;
  dueDate: string;
  isDone: boolean;
  columnId: string;
  tagIds: readonly string[];
}

function workingCopyOf(card: KanbanCard): WorkingCopy {
  return {
    title: card.title,
    description: card.description,
    dueDate: card.dueDate ?? '',
    isDone: card.isDone,
    columnId: card.columnId,
    tagIds: card.tagIds,
  };
}

function isDirty(start: WorkingCopy, now: WorkingCopy): boolean {
  return (
    start.title !== now.title ||
    start.description !== now.description ||
    start.dueDate !== now.dueDate ||
    start.isDone !== now.isDone ||
    start.columnId !== now.columnId ||
    start.tagIds.length !== now.tagIds.length ||
    start.tagIds.some((id, index) => now.tagIds[index] !== id)
  );
}

function Row({ label, labelFor, children }: { label: string; labelFor?: string; children: ReactNode }) {
  return (
    <div className="card-editor-row">
      {labelFor ? (
        <label className="card-editor-label" htmlFor={labelFor}>
          {label}
        </label>
      ) : (
        <span className="card-editor-label">{label}</span>
      )}
      <div className="card-editor-fields">{children}</div>
    </div>
  );
}

export interface CardEditorDialogProps {
  card: KanbanCard;
  columns: readonly KanbanColumn[];
  onClose: () => void;
}

export function CardEditorDialog({ card, columns, onClose }: CardEditorDialogProps) {
  const [start] = useState(() => workingCopyOf(card));
  const [copy, setCopy] = useState(start);
  const [error, setError] = useState('');
  const [isSaving, setSaving] = useState(false);
  const titleRef = useRef<HTMLTextAreaElement>(null);
  const dueId = useId();
  const descriptionId = useId();
  const dirty = isDirty(start, copy);

  const change = (fields: Partial<WorkingCopy>) => {
    setCopy((current) => ({ ...current, ...fields }));
    setError('');
  };

  // The title grows with its text instead of scrolling inside one row.
  useLayoutEffect(() => {
    const field = titleRef.current;
    if (!field) return;
    field.style.height = 'auto';
    field.style.height = `${field.scrollHeight}px`;
  }, [copy.title]);

  const close = async () => {
    if (dirty) {
      const confirmed = await confirmDialog({
        title: 'Закрыть без сохранения?',
        message: 'Изменения будут потеряны.',
        confirmLabel: 'Закрыть',
        danger: true,
      });
      if (!confirmed) return;
    }
    onClose();
  };
  const closeRef = useRef(close);
  useLayoutEffect(() => {
    closeRef.current = close;
  });

  useEffect(() => {
    // Escape from anywhere: the focus may have left the dialog, such as after the tag field let go.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      // A question asked over the editor answers its own Escape.
      if (useDialogStore.getState().request) return;
      const target = event.target as HTMLElement | null;
      // Escape in the tag field first closes its suggestions.
      if (target?.getAttribute('aria-expanded') === 'true') return;
      event.preventDefault();
      void closeRef.current();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
    };
  }, []);

  const save = async () => {
    const title = copy.title.trim();
    if (title === '') {
      setError('Добавьте название');
      return;
    }
    setSaving(true);
    try {
      await saveCardEdits(card, {
        title,
        description: copy.description.trim(),
        dueDate: copy.dueDate === '' ? null : copy.dueDate,
        isDone: copy.isDone,
        columnId: copy.columnId,
        tagIds: copy.tagIds,
      });
    } finally {
      setSaving(false);
    }
    onClose();
  };

  const remove = async () => {
    if (await deleteCardWithConfirm(card)) onClose();
  };

  const columnTitle = columns.find((column) => column.id === copy.columnId)?.title ?? '—';

  return (
    <ModalBackdrop onDismiss={() => void close()}>
      <div className="card-editor" role="dialog" aria-modal="true" aria-label="Карточка">
        <div className="card-editor-title-row">
          <textarea
            ref={titleRef}
            className="card-editor-title"
            rows={1}
            autoFocus
            aria-label="Название карточки"
            placeholder="Название карточки"
            value={copy.title}
            onChange={(event) => {
              // A pasted line break would be stored in a title that shows on one line.
              change({ title: event.target.value.replace(/\r?\n/g, ' ') });
            }}
            onKeyDown={(event) => {
              if (event.key === 'Enter') event.preventDefault();
            }}
          />
          <IconButton label="Закрыть" onClick={() => void close()}>
            <X size={18} aria-hidden />
          </IconButton>
        </div>
        <Row label="Колонка">
          <DropdownMenu
            align="start"
            width={240}
            items={columns.map((column) => ({
              label: column.title,
              checked: column.id === copy.columnId,
              onSelect: () => {
                change({ columnId: column.id });
              },
            }))}
            trigger={(open) => (
              <button type="button" className="card-editor-column" aria-label="Колонка" onClick={open}>
                <span className="card-editor-column-name">{columnTitle}</span>
                <ChevronDown size={16} aria-hidden />
              </button>
            )}
          />
        </Row>
        <Row label="Срок" labelFor={dueId}>
          <input
            id={dueId}
            type="date"
            className="card-editor-date"
            value={copy.dueDate}
            onChange={(event) => {
              change({ dueDate: event.target.value });
            }}
          />
          {copy.dueDate !== '' ? (
            <IconButton
              label="Убрать срок"
              onClick={() => {
                change({ dueDate: '' });
              }}
            >
              <X size={16} aria-hidden />
            </IconButton>
          ) : null}
          <label className="card-editor-done">
            <input
              type="checkbox"
              checked={copy.isDone}
              onChange={(event) => {
                change({ isDone: event.target.checked });
              }}
            />
            Выполнено
          </label>
        </Row>
        {copy.dueDate !== '' ? (
          <p className="card-editor-hint">Карточка появится в календаре и на странице «Сегодня».</p>
        ) : null}
        <Row label="Теги">
          <TagPicker
            tagIds={copy.tagIds}
            onChange={(tagIds) => {
              change({ tagIds });
            }}
          />
        </Row>
        <textarea
          id={descriptionId}
          className="card-editor-description"
          rows={5}
          aria-label="Описание"
          placeholder="Описание"
          value={copy.description}
          onChange={(event) => {
            change({ description: event.target.value });
          }}
        />
        {error !== '' ? (
          <p className="card-editor-error" role="alert">
            {error}
          </p>
        ) : null}
        <div className="card-editor-footer">
          <button type="button" className="kanban-button kanban-button-danger" onClick={() => void remove()}>
            <Trash2 size={16} aria-hidden />
            Удалить
          </button>
          <span className="card-editor-footer-gap" />
          <button type="button" className="kanban-button" onClick={() => void close()}>
            Отмена
          </button>
          <button
            type="button"
            className="kanban-button kanban-button-strong"
            disabled={isSaving}
            onClick={() => void save()}
          >
            Сохранить
          </button>
        </div>
      </div>
    </ModalBackdrop>
  );
}
