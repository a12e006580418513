import { format } from 'date-fns';
import { ru } from 'date-fns/locale';
import {
  ArchiveRestore,
  ArrowLeft,
  ChevronDown,
  Ellipsis,
  Folder as FolderIcon,
  Pin,
  PinOff,
  Trash,
  Trash2,
} from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { Link, useLocation, useNavigate, useParams } from 'react-router';
import {
  DropdownMenu,
  EmptyState,
  folderPickerRows,
  IconButton,
  type MenuItem,
  notePath,
  todayPath,
} from '../../shared';
import { refreshNotes, useNotesStore } from '../notesStore';
import { BacklinksPanel } from '../BacklinksPanel';
import { NoteEditor } from '../editor';
import {
  deleteNoteForeverWithConfirm,
  findOrCreateNoteByTitle,
  moveNoteToFolder,
  restoreFromTrash,
  setNotePinned,
  trashNoteWithConfirm,
} from '../noteActions';
import { deleteNoteForever, getNote, setNoteTags, updateNote } from '../noteRepository';
import { createNoteSaver, type NoteSaver } from '../noteSaver';
import type { Note, NoteSummary } from '../records';
import { NoteCalendarSlot } from '../noteCalendarSlot';
import { TagPicker } from '../TagPicker';
import '../notePage.css';

/** How many pages show each note now; a note shown again at once must not be taken for abandoned. */
const shownNotes = new Map<string, number>();

function countShown(noteId: string, step: 1 | -1) {
  const count = (shownNotes.get(noteId) ?? 0) + step;
  if (count > 0) shownNotes.set(noteId, count);
  else shownNotes.delete(noteId);
}

function liveSummary(notes: readonly NoteSummary[], trashed: readonly NoteSummary[], id: string) {
  return notes.find((note) => note.id === id) ?? trashed.find((note) => note.id === id);
}

/** Leaving writes what is pending, then removes the note if nothing in it was ever filled in. */
function leaveNote(noteId: string, saver: NoteSaver) {
  const written = saver.flush();
  setTimeout(() => {
    if (shownNotes.has(noteId)) return;
    const { title, content } = saver.lastWritten();
    const { notes, trashed } = useNotesStore.getState();
    const tagIds = liveSummary(notes, trashed, noteId)?.tagIds ?? [];
    if (title.trim() !== '' || content.trim() !== '' || tagIds.length > 0) return;
    void written.then(async () => {
      await deleteNoteForever(noteId);
      await refreshNotes();
    });
  }, 0);
}

function FolderMenu({
  folderId,
  disabled,
  noteId,
}: {
  folderId: string | null;
  disabled: boolean;
  noteId: string;
}) {
  const folders = useNotesStore((state) => state.folders);
  const rows = useMemo(() => folderPickerRows(folders, null, null), [folders]);
  const folderName = folders.find((folder) => folder.id === folderId)?.name ?? 'Без папки';
  const items: MenuItem[] = [
    { label: 'Без папки', checked: folderId === null, onSelect: () => void moveNoteToFolder(noteId, null) },
    ...rows.map((row) => ({
      label: row.folder.name,
      indent: row.depth,
      checked: row.folder.id === folderId,
      onSelect: () => void moveNoteToFolder(noteId, row.folder.id),
    })),
  ];
  return (
    <DropdownMenu
      align="start"
      width={260}
      items={items}
      trigger={(open) => (
        <button
          type="button"
          className="note-folder-button"
          aria-label="Папка"
          disabled={disabled}
          onClick={open}
        >
          <FolderIcon size={16} aria-hidden />
          <span className="note-folder-name">{folderName}</span>
          <ChevronDown size={16} aria-hidden />
        </button>
      )}
    />
  );
}

function NoteView({ loaded }: { loaded: Note }) {
  const noteId = loaded.id;
  const navigate = useNavigate();
  const location = useLocation();
  const summary = useNotesStore((state) => liveSummary(state.notes, state.trashed, noteId));
  const [title, setTitle] = useState(loaded.title);
  const [saved, setSaved] = useState(true);
  const [saver] = useState(() =>
    createNoteSaver({
      title: loaded.title,
      content: loaded.content,
      write: async (change) => {
        await updateNote(noteId, change);
        await refreshNotes();
      },
      onSavedChange: setSaved,
    }),
  );

  useEffect(() => {
    countShown(noteId, 1);
    return () => {
      countShown(noteId, -1);
      leaveNote(noteId, saver);
    };
  }, [noteId, saver]);

  const inTrash = (summary ? summary.trashedAt : loaded.trashedAt) !== null;
  const isPinned = summary ? summary.isPinned : loaded.isPinned;
  const folderId = summary ? summary.folderId : loaded.folderId;
  const tagIds = summary?.tagIds ?? [];

  // With no earlier page in this window's history there is nowhere to go back to: the page stays.
  const goBack = () => {
    if (location.key !== 'default') void navigate(-1);
  };

  const followWikiLink = useCallback(
    async (linkTitle: string) => {
      await saver.flush();
      const id = await findOrCreateNoteByTitle(linkTitle);
      await navigate(notePath(id));
    },
    [saver, navigate],
  );

  const moveToTrash = async () => {
    await saver.flush();
    if (await trashNoteWithConfirm(noteId, title)) goBack();
  };

  const deleteForever = async () => {
    if (await deleteNoteForeverWithConfirm(noteId)) await navigate('/trash');
  };

  const moreItems: MenuItem[] = inTrash
    ? [
        { label: 'Восстановить', icon: ArchiveRestore, onSelect: () => void restoreFromTrash(noteId) },
        { label: 'Удалить навсегда', icon: Trash2, danger: true, onSelect: () => void deleteForever() },
      ]
    : [{ label: 'В корзину', icon: Trash2, danger: true, onSelect: () => void moveToTrash() }];

  return (
    <div className="note-page">
      <div className="note-header">
        <IconButton label="Назад" onClick={goBack}>
          <ArrowLeft size={18} aria-hidden />
        </IconButton>
        <FolderMenu folderId={folderId} disabled={inTrash} noteId={noteId} />
        <span className="note-save-status" role="status">
          {saved ? 'Сохранено' : 'Сохранение…'}
        </span>
        {inTrash ? null : (
          <IconButton
            label={isPinned ? 'Открепить' : 'Закрепить'}
            onClick={() => void setNotePinned(noteId, !isPinned)}
          >
            {isPinned ? <PinOff size={18} aria-hidden /> : <Pin size={18} aria-hidden />}
          </IconButton>
        )}
        <DropdownMenu
          items={moreItems}
          trigger={(open) => (
            <IconButton label="Ещё" onClick={open}>
              <Ellipsis size={18} aria-hidden />
            </IconButton>
          )}
        />
      </div>
      {inTrash ? (
        <div className="note-trash-banner" role="alert">
          <span>Заметка в корзине — редактирование недоступно.</span>
          <button type="button" className="pill-button" onClick={() => void restoreFromTrash(noteId)}>
            <ArchiveRestore size={18} aria-hidden />
            Восстановить
          </button>
        </div>
      ) : null}
      <input
        className="note-title"
        aria-label="Название"
        placeholder="Без названия"
        value={title}
        readOnly={inTrash}
        onChange={(event) => {
          setTitle(event.target.value);
          saver.changeTitle(event.target.value);
        }}
      />
      <div className="note-subline">
        {loaded.dailyDate ? (
          <Link to={todayPath(loaded.dailyDate)}>Дневная заметка · открыть день</Link>
        ) : (
          `Создана ${format(loaded.createdAt, 'd MMMM yyyy, HH:mm', { locale: ru })}`
        )}
      </div>
      <TagPicker
        tagIds={tagIds}
        disabled={inTrash}
        onChange={(next) => setNoteTags(noteId, next).then(refreshNotes)}
      />
      <NoteCalendarSlot noteId={noteId} disabled={inTrash} />
      <NoteEditor
        initialMarkdown={loaded.content}
        editable={!inTrash}
        onChange={saver.changeContent}
        onWikiLinkClick={(linkTitle) => void followWikiLink(linkTitle)}
      />
      <BacklinksPanel noteId={noteId} title={title} />
    </div>
  );
}

/** A page per note: another id starts from scratch, with its own save timer and leaving check. */
export function NotePage() {
  const { id = '' } = useParams();
  // Tagged with the id it answers, so a note read for the previous id is never shown under the next.
  const [found, setFound] = useState<{ id: string; note: Note | undefined }>();

  useEffect(() => {
    let isCurrent = true;
    void getNote(id).then((note) => {
      if (isCurrent) setFound({ id, note });
    });
    return () => {
      isCurrent = false;
    };
  }, [id]);

  if (found?.id !== id) return null;
  if (!found.note) return <NotFound />;
  return <NoteView key={found.note.id} loaded={found.note} />;
}

function NotFound() {
  return <EmptyState icon={Trash} title="Заметка не найдена" description="Возможно, её удалили навсегда." />;
}
