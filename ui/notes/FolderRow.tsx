import { ChevronDown, ChevronRight, Folder as FolderIcon, FolderOpen, MoreVertical } from 'lucide-react';
import { memo, type CSSProperties } from 'react';
import { useNavigate } from 'react-router';
import type { Folder } from '../data';
import { DropdownMenu, IconButton, notesPath, useUiState } from '../shared';
import {
  createFolderWithPrompt,
  deleteFolderWithConfirm,
  moveFolderWithDialog,
  renameFolderWithPrompt,
} from './folderActions';
import { useFolderDragSource, useFolderDropTarget } from './dragAndDrop';

export const FOLDER_INDENT_BASE = 4;
export const FOLDER_INDENT_STEP = 16;

export interface FolderRowProps {
  folder: Folder;
  depth: number;
  hasChildren: boolean;
  isCollapsed: boolean;
  /** This folder is the one the notes list shows. */
  isShown: boolean;
}

export const FolderRow = memo(function FolderRow({
  folder,
  depth,
  hasChildren,
  isCollapsed,
  isShown,
}: FolderRowProps) {
  const navigate = useNavigate();
  const toggleFolderCollapsed = useUiState((state) => state.toggleFolderCollapsed);
  const { attach: attachDragSource, handlers: dragHandlers, isDragging } = useFolderDragSource(folder);
  const { attach: attachDropTarget, position: dropPosition } = useFolderDropTarget(folder.id);

  const createSubfolder = async () => {
    const id = await createFolderWithPrompt(folder.id);
    if (id) await navigate(notesPath(id));
  };
  const remove = async () => {
    if ((await deleteFolderWithConfirm(folder)) && isShown) await navigate('/notes');
  };

  const Icon = isShown ? FolderOpen : FolderIcon;
  const indent = FOLDER_INDENT_BASE + FOLDER_INDENT_STEP * depth;
  const className = [
    'folder-row',
    isShown && 'folder-row-shown',
    isDragging && 'is-dragged',
    dropPosition && `folder-row-drop-${dropPosition}`,
  ]
    .filter(Boolean)
    .join(' ');
  return (
    <div
      ref={attachDropTarget}
      data-folder-row-id={folder.id}
      className={className}
      style={{ paddingLeft: indent, '--folder-indent': `${indent}px` } as CSSProperties}
    >
      {hasChildren ? (
        <button
          type="button"
          className="folder-row-toggle"
          aria-label={isCollapsed ? 'Развернуть' : 'Свернуть'}
          aria-expanded={!isCollapsed}
          onClick={() => {
            toggleFolderCollapsed(folder.id);
          }}
        >
          {isCollapsed ? <ChevronRight size={16} aria-hidden /> : <ChevronDown size={16} aria-hidden />}
        </button>
      ) : (
        <span className="folder-row-toggle" aria-hidden />
      )}
      <button
        ref={attachDragSource}
        type="button"
        className="folder-row-name"
        aria-current={isShown ? 'page' : undefined}
        onClick={() => void navigate(notesPath(folder.id))}
        {...dragHandlers}
      >
        <Icon size={18} aria-hidden />
        <span className="folder-row-label">{folder.name}</span>
      </button>
      <DropdownMenu
        items={[
          { label: 'Новая подпапка', onSelect: () => void createSubfolder() },
          { label: 'Переименовать', onSelect: () => void renameFolderWithPrompt(folder) },
          { label: 'Переместить…', onSelect: () => void moveFolderWithDialog(folder) },
          { label: 'Удалить', danger: true, onSelect: () => void remove() },
        ]}
        trigger={(open) => (
          <IconButton label="Действия с папкой" className="folder-row-actions" onClick={open}>
            <MoreVertical size={16} aria-hidden />
          </IconButton>
        )}
      />
    </div>
  );
});
