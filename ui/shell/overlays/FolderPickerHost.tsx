import { Folder, FolderUp, X } from 'lucide-react';
import { useEffect, useId, useRef, type ReactNode } from 'react';
import {
  closeFolderPicker,
  type FolderPickerRequest,
  folderPickerRows,
  IconButton,
  ModalBackdrop,
  type PickerFolder,
  useFolderPickerStore,
} from '../../shared';

const ROW_INDENT = 12;
const DEPTH_INDENT = 18;

function dismiss() {
  closeFolderPicker(null);
}

/** Shows the pending folder-picker request over `folders`, the live folders in display order. */
export function FolderPickerHost({ folders }: { folders: readonly PickerFolder[] }) {
  const request = useFolderPickerStore((state) => state.request);
  if (!request) return null;
  return <FolderPickerPanel key={request.id} request={request} folders={folders} />;
}

function FolderPickerPanel({
  request,
  folders,
}: {
  request: FolderPickerRequest;
  folders: readonly PickerFolder[];
}) {
  const titleId = useId();
  const panelRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    // Takes the focus away from whatever editor opened the picker, so typing goes nowhere.
    panelRef.current?.focus();
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.stopPropagation();
      event.preventDefault();
      dismiss();
    };
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
    };
  }, []);

  const rows = folderPickerRows(folders, request.movingFolderId, request.currentParentId);
  return (
    <ModalBackdrop onDismiss={dismiss}>
      <div
        ref={panelRef}
        className="folder-picker"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
      >
        <div className="folder-picker-header">
          <h2 id={titleId} className="dialog-title">
            {request.title}
          </h2>
          <IconButton label="Закрыть" onClick={dismiss}>
            <X size={20} />
          </IconButton>
        </div>
        <ul className="folder-picker-list">
          <FolderPickerRowButton
            folderId={null}
            icon={<FolderUp size={18} />}
            name="Корень (без родительской папки)"
            depth={0}
            current={request.currentParentId === null}
            disabled={request.currentParentId === null}
          />
          {rows.map((row) => (
            <FolderPickerRowButton
              key={row.folder.id}
              folderId={row.folder.id}
              icon={<Folder size={18} />}
              name={row.folder.name}
              depth={row.depth}
              current={row.current}
              disabled={row.disabled}
            />
          ))}
        </ul>
      </div>
    </ModalBackdrop>
  );
}

function FolderPickerRowButton(props: {
  folderId: string | null;
  icon: ReactNode;
  name: string;
  depth: number;
  current: boolean;
  disabled: boolean;
}) {
  return (
    <li>
      <button
        type="button"
        className="folder-picker-row"
        disabled={props.disabled}
        style={{ paddingLeft: ROW_INDENT + DEPTH_INDENT * props.depth }}
        onClick={() => {
          closeFolderPicker({ folderId: props.folderId });
        }}
      >
        {props.icon}
        <span className="folder-picker-name">{props.name}</span>
        {props.current ? <span className="folder-picker-here">сейчас здесь</span> : null}
      </button>
    </li>
  );
}
