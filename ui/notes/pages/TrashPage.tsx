import { ArchiveRestore, NotebookText, Trash, Trash2 } from 'lucide-react';
import { EmptyState, formatTimeAgo, IconButton } from '../../shared';
import { useNoteExcerpt, useNotesStore } from '../notesStore';
import { markdownToPlainText } from '../markdownToPlainText';
import { deleteNoteForeverWithConfirm, emptyTrashWithConfirm, restoreFromTrash } from '../noteActions';
import { displayTitle, keepToButton, useNoteRowLink } from '../noteRowLink';
import type { NoteSummary } from '../records';
import '../notesList.css';

function TrashRow({ note }: { note: NoteSummary }) {
  const title = displayTitle(note.title);
  const link = useNoteRowLink(note.id, title);
  const excerpt = markdownToPlainText(useNoteExcerpt(note.id, note.updatedAt) ?? '');
  const removed = `Удалена ${formatTimeAgo(note.trashedAt ?? note.updatedAt)}`;

  return (
    <div className="trash-row" {...link}>
      <span className="trash-row-tile">
        <NotebookText size={20} aria-hidden />
      </span>
      <div className="trash-row-text">
        <div className="trash-row-title">{title}</div>
        <div className="trash-row-detail">{excerpt === '' ? removed : `${removed} · ${excerpt}`}</div>
      </div>
      <span className="note-row-buttons" onClick={keepToButton} onKeyDown={keepToButton}>
        <IconButton label="Восстановить" onClick={() => void restoreFromTrash(note.id)}>
          <ArchiveRestore size={18} aria-hidden />
        </IconButton>
        <IconButton label="Удалить навсегда" onClick={() => void deleteNoteForeverWithConfirm(note.id)}>
          <Trash2 size={18} aria-hidden />
        </IconButton>
      </span>
    </div>
  );
}

export function TrashPage() {
  const loaded = useNotesStore((state) => state.loaded);
  const trashed = useNotesStore((state) => state.trashed);

  return (
    <div className="trash-page">
      <div className="page-heading-row">
        <h1 className="page-heading">Корзина</h1>
        {trashed.length > 0 ? (
          <button type="button" className="pill-button" onClick={() => void emptyTrashWithConfirm()}>
            <Trash size={18} aria-hidden />
            Очистить корзину
          </button>
        ) : null}
      </div>
      {loaded && trashed.length === 0 ? (
        <EmptyState
          icon={Trash}
          title="Корзина пуста"
          description="Удалённые заметки попадают сюда, и их можно восстановить."
        />
      ) : (
        <div role="list" aria-label="Удалённые заметки">
          {trashed.map((note) => (
            <div key={note.id} role="listitem">
              <TrashRow note={note} />
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
