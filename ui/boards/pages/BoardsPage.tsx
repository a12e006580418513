import { ChevronDown, LayoutDashboard, Plus } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { boardPath, DropdownMenu, EmptyState } from '../../shared';
import { offeredFilterTags, passesTagFilter, TagFilterBar, useNotesStore } from '../../notes';
import { createBoardOfKind } from '../boardActions';
import { BOARD_KINDS } from '../boardKinds';
import { refreshBoards, useBoardsStore } from '../boardsStore';
import { BoardTile } from '../BoardTile';
import '../boards.css';

export function BoardsPage() {
  const navigate = useNavigate();
  const loaded = useBoardsStore((state) => state.loaded);
  const boards = useBoardsStore((state) => state.boards);
  const tags = useNotesStore((state) => state.tags);
  // Belongs to this visit only: it is not kept in the address or anywhere else.
  const [selectedTagIds, setSelectedTagIds] = useState<string[]>([]);

  useEffect(() => {
    void refreshBoards();
  }, []);

  const tagsById = useMemo(() => new Map(tags.map((tag) => [tag.id, tag])), [tags]);
  const offeredTags = useMemo(
    () => offeredFilterTags(tags, boards, selectedTagIds),
    [tags, boards, selectedTagIds],
  );
  const shown = useMemo(
    () => boards.filter((board) => passesTagFilter(board.tagIds, selectedTagIds)),
    [boards, selectedTagIds],
  );

  const create = async (kind: (typeof BOARD_KINDS)[number]['kind']) => {
    const id = await createBoardOfKind(kind);
    await navigate(boardPath(id));
  };

  return (
    <div className="boards-page">
      {offeredTags.length > 0 ? (
        <TagFilterBar tags={offeredTags} selectedIds={selectedTagIds} onChange={setSelectedTagIds} />
      ) : null}
      <div className="boards-heading-row">
        <h1 className="boards-heading">Доски</h1>
        <DropdownMenu
          width={240}
          items={BOARD_KINDS.map((info) => ({
            label: info.label,
            icon: info.icon,
            onSelect: () => void create(info.kind),
          }))}
          trigger={(open) => (
            <button type="button" className="boards-new-button" onClick={open}>
              <Plus size={18} aria-hidden />
              Новая доска
              <ChevronDown size={16} aria-hidden />
            </button>
          )}
        />
      </div>
      {loaded && shown.length === 0 ? (
        boards.length === 0 ? (
          <EmptyState
            icon={LayoutDashboard}
            title="Досок пока нет"
            description="Kanban для задач, холст для рисования или блок-схема — выберите в «Новая доска»."
          />
        ) : (
          <EmptyState
            icon={LayoutDashboard}
            title="Ничего не найдено"
            description="Нет досок со всеми выбранными тегами."
          />
        )
      ) : (
        <div className="boards-grid" role="list" aria-label="Доски">
          {shown.map((board) => (
            <div key={board.id} role="listitem">
              <BoardTile board={board} tagsById={tagsById} />
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
