import { Plus, X } from 'lucide-react';
import { useRef, useState } from 'react';
import { IconButton } from '../../shared';
import { addCardToColumn } from '../kanbanActions';

/** Quick entry at the bottom of a column: stays open after each card, so the next can be typed at once. */
export function AddCardForm({ boardId, columnId }: { boardId: string; columnId: string }) {
  const [isOpen, setOpen] = useState(false);
  const [text, setText] = useState('');
  const fieldRef = useRef<HTMLTextAreaElement>(null);

  const close = () => {
    setOpen(false);
    setText('');
  };

  const submit = async () => {
    const title = text.trim();
    if (title === '') return;
    setText('');
    await addCardToColumn(boardId, columnId, title);
    fieldRef.current?.focus();
  };

  if (!isOpen) {
    return (
      <button
        type="button"
        className="kanban-add-card"
        onClick={() => {
          setOpen(true);
        }}
      >
        <Plus size={16} aria-hidden />
        Добавить карточку
      </button>
    );
  }

  return (
    <form
      className="kanban-add-card-form"
      onSubmit={(event) => {
        event.preventDefault();
        void submit();
      }}
    >
      <textarea
        ref={fieldRef}
        className="kanban-add-card-field"
        rows={2}
        autoFocus
        aria-label="Новая карточка"
        placeholder="Что нужно сделать?"
        value={text}
        onChange={(event) => {
          setText(event.target.value);
        }}
        onKeyDown={(event) => {
          // A key that ends an input method's composition is not the user's Enter.
          if (event.nativeEvent.isComposing) return;
          if (event.key === 'Enter' && !event.shiftKey) {
            event.preventDefault();
            void submit();
          } else if (event.key === 'Escape') {
            event.preventDefault();
            close();
          }
        }}
      />
      <div className="kanban-add-card-actions">
        <button type="submit" className="kanban-button kanban-button-strong">
          Добавить
        </button>
        <IconButton label="Отмена" onClick={close}>
          <X size={18} aria-hidden />
        </IconButton>
      </div>
    </form>
  );
}
