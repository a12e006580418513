import { Ellipsis } from 'lucide-react';
import { memo, type SyntheticEvent } from 'react';
import { useNavigate } from 'react-router';
import { boardPath, DropdownMenu, formatTimeAgo, IconButton } from '../shared';
import { TagChip, type Tag } from '../notes';
import { deleteBoardWithConfirm, renameBoardWithPrompt } from './boardActions';
import { boardKindInfo, shownTitle } from './boardKinds';
import type { Board } from './records';

// The menu acts alone: its presses and its items (portalled, but still React children) open nothing.
function keepToMenu(event: SyntheticEvent) {
  event.stopPropagation();
}

export const BoardTile = memo(function BoardTile({
  board,
  tagsById,
}: {
  board: Board;
  tagsById: ReadonlyMap<string, Tag>;
}) {
  const navigate = useNavigate();
  const info = boardKindInfo(board.kind);
  const title = shownTitle(board.title);
  const tags = board.tagIds.flatMap((id) => tagsById.get(id) ?? []);
  const open = () => void navigate(boardPath(board.id));

  return (
    <div
      className="board-tile"
      role="link"
      tabIndex={0}
      aria-label={title}
      data-board-id={board.id}
      onClick={open}
      onKeyDown={(event) => {
        if (event.key === 'Enter' && event.target === event.currentTarget) open();
      }}
    >
      <div className="board-tile-main">
        <span className="board-tile-square" style={{ background: info.tileColor }}>
          <info.icon size={24} aria-hidden />
        </span>
        <div className="board-tile-text">
          <div className="board-tile-title">{title}</div>
          <div className="board-tile-meta">
            {info.label} · {formatTimeAgo(board.updatedAt)}
          </div>
        </div>
        <span className="board-tile-menu" onClick={keepToMenu} onKeyDown={keepToMenu}>
          <DropdownMenu
            items={[
              { label: 'Переименовать', onSelect: () => void renameBoardWithPrompt(board) },
              { label: 'Удалить', danger: true, onSelect: () => void deleteBoardWithConfirm(board) },
            ]}
            trigger={(openMenu) => (
              <IconButton label="Ещё" onClick={openMenu}>
                <Ellipsis size={18} aria-hidden />
              </IconButton>
            )}
          />
        </span>
      </div>
      {tags.length > 0 ? (
        <div className="board-tile-tags">
          {tags.map((tag) => (
            <TagChip key={tag.id} tag={tag} />
          ))}
        </div>
      ) : null}
    </div>
  );
});
