import { ArrowLeft, Ellipsis, LayoutDashboard, Trash2 } from 'lucide-react';
import { lazy, Suspense, useEffect, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { DropdownMenu, EmptyState, IconButton } from '../../shared';
import { TagPicker } from '../../notes';
import { deleteBoardWithConfirm, retitleBoard } from '../boardActions';
import { boardKindInfo } from '../boardKinds';
import { setBoardTags } from '../boardRepository';
import { refreshBoards, useBoardsStore } from '../boardsStore';
import { loadDrawingBoard } from '../drawing/drawingAssets';
import { KanbanBoard } from '../kanban';
import type { Board } from '../records';
import '../boards.css';

// The flowchart editor and its canvas library load only when a flowchart is opened.
const DiagramBoard = lazy(() => import('../diagram/DiagramBoard'));
// Likewise the drawing canvas, which also needs to be told where its fonts are before it loads.
const DrawingBoard = lazy(loadDrawingBoard);

/** Width in characters: the text, at least 8, and room for the caret beyond it. */
function titleWidth(text: string): string {
  return `${Math.max(text.length, 8) + 2}ch`;
}

/**
 * The board's title, edited in place. It is written when the field is left; a blank entry gives the
 * stored title back, and so does Escape.
 */
function BoardTitleField({ board }: { board: Board }) {
  const [draft, setDraft] = useState(board.title);
  const [editing, setEditing] = useState(false);
  const [storedTitle, setStoredTitle] = useState(board.title);
  const cancelled = useRef(false);

  // A title changed elsewhere (the boards page, another field) shows here unless the user is typing.
  if (board.title !== storedTitle && !editing) {
    setStoredTitle(board.title);
    setDraft(board.title);
  }

  const leave = () => {
    setEditing(false);
    if (cancelled.current) {
      cancelled.current = false;
      setDraft(board.title);
      return;
    }
    const title = draft.trim();
    setDraft(title === '' ? board.title : title);
    void retitleBoard(board, title);
  };

  return (
    <input
      className="board-title-field"
      aria-label="Название доски"
      placeholder="Без названия"
      value={draft}
      style={{ width: titleWidth(draft) }}
      onFocus={() => {
        setEditing(true);
      }}
      onChange={(event) => {
        setDraft(event.target.value);
      }}
      onBlur={leave}
      onKeyDown={(event) => {
        if (event.key === 'Enter') event.currentTarget.blur();
        if (event.key === 'Escape') {
          cancelled.current = true;
          event.currentTarget.blur();
        }
      }}
    />
  );
}

function BoardView({ board }: { board: Board }) {
  const navigate = useNavigate();
  const info = boardKindInfo(board.kind);

  const remove = async () => {
    if (await deleteBoardWithConfirm(board)) await navigate('/boards');
  };

  return (
    <div className={board.kind === 'kanban' ? 'board-page' : 'board-page board-page-fill'}>
      <div className="board-header">
        <IconButton label="Назад" onClick={() => void navigate('/boards')}>
          <ArrowLeft size={18} aria-hidden />
        </IconButton>
        <info.icon size={20} className="board-header-icon" aria-label={info.label} />
        <BoardTitleField board={board} />
        <div className="board-header-tags">
          <TagPicker
            tagIds={board.tagIds}
            onChange={(tagIds) => setBoardTags(board.id, tagIds).then(refreshBoards)}
          />
        </div>
        <DropdownMenu
          items={[{ label: 'Удалить доску', icon: Trash2, danger: true, onSelect: () => void remove() }]}
          trigger={(open) => (
            <IconButton label="Ещё" onClick={open}>
              <Ellipsis size={18} aria-hidden />
            </IconButton>
          )}
        />
      </div>
      {board.kind === 'kanban' ? (
        <KanbanBoard boardId={board.id} />
      ) : board.kind === 'diagram' ? (
        <Suspense fallback={null}>
          <DiagramBoard boardId={board.id} />
        </Suspense>
      ) : (
        <Suspense fallback={null}>
          <DrawingBoard boardId={board.id} />
        </Suspense>
      )}
    </div>
  );
}

export function BoardPage() {
  const { id = '' } = useParams();
  const loaded = useBoardsStore((state) => state.loaded);
  const board = useBoardsStore((state) => state.boards.find((candidate) => candidate.id === id));

  useEffect(() => {
    if (!loaded) void refreshBoards();
  }, [loaded]);

  if (!loaded) return null;
  if (!board) {
    return <EmptyState icon={LayoutDashboard} title="Доска не найдена" description="Возможно, её удалили." />;
  }
  return <BoardView key={board.id} board={board} />;
}
