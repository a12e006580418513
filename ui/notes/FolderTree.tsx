import { Plus } from 'lucide-react';
import { useMemo } from 'react';
import { useLocation, useNavigate } from 'react-router';
import type { Folder } from '../data';
import { IconButton, notesPath, useUiState } from '../shared';
import { useNotesStore } from './notesStore';
import { useRootDropTarget } from './dragAndDrop';
import { createFolderWithPrompt } from './folderActions';
import { FolderRow } from './FolderRow';
import './folderTree.css';

interface TreeLine {
  folder: Folder;
  depth: number;
  hasChildren: boolean;
}

/** The folders as drawn: each below its parent, one level deeper, children of collapsed ones left out. */
function treeLines(folders: readonly Folder[], collapsed: ReadonlySet<string>): TreeLine[] {
  const children = new Map<string | null, Folder[]>();
  for (const folder of folders) {
    const siblings = children.get(folder.parentId);
    if (siblings) siblings.push(folder);
    else children.set(folder.parentId, [folder]);
  }
  const lines: TreeLine[] = [];
  const visit = (parentId: string | null, depth: number) => {
    for (const folder of children.get(parentId) ?? []) {
      const hasChildren = children.has(folder.id);
      lines.push({ folder, depth, hasChildren });
      if (hasChildren && !collapsed.has(folder.id)) visit(folder.id, depth + 1);
    }
  };
  visit(null, 0);
  return lines;
}

export function FolderTree({ headingId }: { headingId: string }) {
  const navigate = useNavigate();
  const { pathname, search } = useLocation();
  const folders = useNotesStore((state) => state.folders);
  const collapsedFolders = useUiState((state) => state.collapsedFolders);
  const collapsed = useMemo(() => new Set(collapsedFolders), [collapsedFolders]);
  const lines = useMemo(() => treeLines(folders, collapsed), [folders, collapsed]);
  const { attach: attachRootTarget, isDragOver } = useRootDropTarget('folders-header');
  const shownFolderId = pathname === '/notes' ? new URLSearchParams(search).get('folder') : null;

  const createRootFolder = async () => {
    const id = await createFolderWithPrompt(null);
    if (id) await navigate(notesPath(id));
  };

  return (
    <>
      <div
        ref={attachRootTarget}
        className={isDragOver ? 'folder-tree-header drop-target-over' : 'folder-tree-header'}
      >
        <h2 id={headingId} className="sidebar-heading">
          Папки
        </h2>
        <IconButton label="Новая папка" className="folder-tree-add" onClick={() => void createRootFolder()}>
          <Plus size={18} aria-hidden />
        </IconButton>
      </div>
      {lines.length === 0 ? (
        <p className="folder-tree-empty">Создайте папку, чтобы разложить заметки</p>
      ) : (
        <ul className="folder-tree" aria-labelledby={headingId}>
          {lines.map(({ folder, depth, hasChildren }) => (
            <li key={folder.id}>
              <FolderRow
                folder={folder}
                depth={depth}
                hasChildren={hasChildren}
                isCollapsed={collapsed.has(folder.id)}
                isShown={folder.id === shownFolderId}
              />
            </li>
          ))}
        </ul>
      )}
    </>
  );
}
