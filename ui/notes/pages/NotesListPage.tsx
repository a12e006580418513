import { ArrowUpDown, ChevronDown, NotebookPen, Plus } from 'lucide-react';
import { useCallback, useMemo } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import type { Folder } from '../../data';
import { DropdownMenu, EmptyState, NOTE_SORTS, notePath, type NoteSort, useUiState } from '../../shared';
import { useNotesStore } from '../notesStore';
import { newNote } from '../noteActions';
import { NOTE_ROW_HEIGHT, NoteRow } from '../NoteRow';
import { NOTE_SORT_LABELS, rowTime } from '../noteSorting';
import { listNotesShown } from '../notesListing';
import type { NoteSummary, Tag } from '../records';
import { offeredFilterTags } from '../tagFilter';
import { TagFilterBar } from '../TagFilterBar';
import { WindowedList } from '../WindowedList';
import '../notesList.css';

function parseTagIds(value: string | null): string[] {
  return value ? value.split(',').filter((id) => id !== '') : [];
}

function SortMenu() {
  const noteSort = useUiState((state) => state.noteSort);
  const setNoteSort = useUiState((state) => state.setNoteSort);
  return (
    <DropdownMenu
      width={260}
      items={NOTE_SORTS.map((sort) => ({
        label: NOTE_SORT_LABELS[sort],
        checked: sort === noteSort,
        onSelect: () => {
          setNoteSort(sort);
        },
      }))}
      trigger={(open) => (
        <button type="button" className="pill-button" aria-label="Сортировка" onClick={open}>
          <ArrowUpDown size={18} aria-hidden />
          {NOTE_SORT_LABELS[noteSort]}
          <ChevronDown size={18} aria-hidden />
        </button>
      )}
    />
  );
}

function NoteSection(props: {
  heading: string | null;
  notes: readonly NoteSummary[];
  tagsById: ReadonlyMap<string, Tag>;
  folderNames: ReadonlyMap<string, string>;
  shownFolderId: string | null;
  sort: NoteSort;
}) {
  const { heading, notes, tagsById, folderNames, shownFolderId, sort } = props;
  const renderNote = useCallback(
    (note: NoteSummary) => (
      <NoteRow
        note={note}
        tagsById={tagsById}
        folderName={
          note.folderId !== null && note.folderId !== shownFolderId
            ? (folderNames.get(note.folderId) ?? null)
            : null
        }
        time={rowTime(note, sort)}
      />
    ),
    [tagsById, folderNames, shownFolderId, sort],
  );
  return (
    <section className="notes-section">
      {heading ? <h2 className="notes-section-heading">{heading}</h2> : null}
      <WindowedList
        items={notes}
        rowHeight={NOTE_ROW_HEIGHT}
        itemKey={(note) => note.id}
        renderItem={renderNote}
        label={heading ?? 'Заметки'}
      />
    </section>
  );
}

export function NotesListPage() {
  const navigate = useNavigate();
  const [params, setParams] = useSearchParams();
  const loaded = useNotesStore((state) => state.loaded);
  const notes = useNotesStore((state) => state.notes);
  const folders = useNotesStore((state) => state.folders);
  const tags = useNotesStore((state) => state.tags);
  const noteSort = useUiState((state) => state.noteSort);

  const folderId = params.get('folder');
  const tagsParam = params.get('tags');
  const selectedTagIds = useMemo(() => parseTagIds(tagsParam), [tagsParam]);
  const folder: Folder | undefined = useMemo(
    () => (folderId === null ? undefined : folders.find((candidate) => candidate.id === folderId)),
    [folders, folderId],
  );

  const tagsById = useMemo(() => new Map(tags.map((tag) => [tag.id, tag])), [tags]);
  const folderNames = useMemo(() => new Map(folders.map((f) => [f.id, f.name])), [folders]);
  const offeredTags = useMemo(
    () => offeredFilterTags(tags, notes, selectedTagIds),
    [tags, notes, selectedTagIds],
  );
  const { pinned, others } = useMemo(
    () => listNotesShown(notes, folders, folderId, selectedTagIds, noteSort),
    [notes, folders, folderId, selectedTagIds, noteSort],
  );

  if (folderId !== null && loaded && !folder) {
    return (
      <div className="notes-page">
        <EmptyState icon={NotebookPen} title="Папка не найдена" description="Возможно, её удалили." />
      </div>
    );
  }

  const selectTags = (ids: string[]) => {
    setParams(
      (previous) => {
        const next = new URLSearchParams(previous);
        if (ids.length > 0) next.set('tags', ids.join(','));
        else next.delete('tags');
        return next;
      },
      { replace: true },
    );
  };

  const createNote = async () => {
    const id = await newNote(folder ? folder.id : null);
    await navigate(notePath(id));
  };

  const sectionProps = { tagsById, folderNames, shownFolderId: folderId, sort: noteSort };
  const heading = folderId === null ? 'Все заметки' : (folder?.name ?? '');
  return (
    <div className="notes-page">
      {offeredTags.length > 0 ? (
        <TagFilterBar tags={offeredTags} selectedIds={selectedTagIds} onChange={selectTags} />
      ) : null}
      <div className="page-heading-row">
        <h1 className="page-heading">{heading}</h1>
        <SortMenu />
        <button type="button" className="pill-button pill-button-strong" onClick={() => void createNote()}>
          <Plus size={18} aria-hidden />
          Новая заметка
        </button>
      </div>
      {pinned.length > 0 ? <NoteSection heading="Закреплённые" notes={pinned} {...sectionProps} /> : null}
      {others.length > 0 ? (
        <NoteSection heading={pinned.length > 0 ? 'Остальные' : null} notes={others} {...sectionProps} />
      ) : null}
      {loaded && pinned.length === 0 && others.length === 0 ? (
        selectedTagIds.length > 0 ? (
          <EmptyState
            icon={NotebookPen}
            title="Ничего не найдено"
            description="Нет заметок со всеми выбранными тегами."
          />
        ) : (
          <EmptyState
            icon={NotebookPen}
            title="Заметок пока нет"
            description="Создайте первую заметку или перетащите сюда существующую."
          />
        )
      ) : null}
    </div>
  );
}
