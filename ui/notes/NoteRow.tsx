import { Folder as FolderIcon, NotebookText, Pin, PinOff, Trash2 } from 'lucide-react';
import { memo } from 'react';
import { formatListDate, IconButton } from '../shared';
import { useNoteDragSource } from './dragAndDrop';
import { markdownToPlainText } from './markdownToPlainText';
import { setNotePinned, trashNoteWithConfirm } from './noteActions';
import { displayTitle, keepToButton, useNoteRowLink } from './noteRowLink';
import { useNoteExcerpt } from './notesStore';
import type { NoteSummary, Tag } from './records';
import { TagChip } from './TagChip';

export const ROW_TAG_LIMIT = 3;
export const NOTE_ROW_HEIGHT = 64;

export interface NoteRowProps {
  note: NoteSummary;
  tagsById: ReadonlyMap<string, Tag>;
  /** Null when the note has no folder or is in the folder the list shows. */
  folderName: string | null;
  time: number;
}

export const NoteRow = memo(function NoteRow({ note, tagsById, folderName, time }: NoteRowProps) {
  const title = displayTitle(note.title);
  const link = useNoteRowLink(note.id, title);
  const { attach: attachDragSource, handlers: dragHandlers, isDragging } = useNoteDragSource(note);
  const tags = note.tagIds.flatMap((id) => tagsById.get(id) ?? []);
  const stored = useNoteExcerpt(note.id, note.updatedAt);
  const excerpt = stored === undefined ? undefined : markdownToPlainText(stored);

  return (
    <div
      ref={attachDragSource}
      className={isDragging ? 'note-row is-dragged' : 'note-row'}
      {...link}
      {...dragHandlers}
    >
      {note.isPinned ? (
        <Pin size={20} className="note-row-icon note-row-pin" fill="currentColor" aria-hidden />
      ) : (
        <NotebookText size={20} className="note-row-icon" aria-hidden />
      )}
      <div className="note-row-text">
        <div className="note-row-title-line">
          <span className="note-row-title">{title}</span>
          {tags.slice(0, ROW_TAG_LIMIT).map((tag) => (
            <TagChip key={tag.id} tag={tag} />
          ))}
          {tags.length > ROW_TAG_LIMIT ? (
            <span className="note-row-more-tags">+{tags.length - ROW_TAG_LIMIT}</span>
          ) : null}
        </div>
        {/* Until the excerpt arrives the line stays blank, neither text nor "Пустая заметка". */}
        <div className="note-row-excerpt">
          {excerpt === undefined ? '\u00a0' : excerpt === '' ? 'Пустая заметка' : excerpt}
        </div>
      </div>
      {folderName !== null ? (
        <span className="note-row-folder">
          <FolderIcon size={14} aria-hidden />
          <span className="note-row-folder-name">{folderName}</span>
        </span>
      ) : null}
      <span className="note-row-date">{formatListDate(time)}</span>
      <span
        className="note-row-buttons"
        onClick={keepToButton}
        onPointerDown={keepToButton}
        onKeyDown={keepToButton}
      >
        <IconButton
          label={note.isPinned ? 'Открепить' : 'Закрепить'}
          onClick={() => void setNotePinned(note.id, !note.isPinned)}
        >
          {note.isPinned ? <PinOff size={18} aria-hidden /> : <Pin size={18} aria-hidden />}
        </IconButton>
        <IconButton label="В корзину" onClick={() => void trashNoteWithConfirm(note.id, note.title)}>
          <Trash2 size={18} aria-hidden />
        </IconButton>
      </span>
    </div>
  );
});
