import { FileText, Folder as FolderIcon } from 'lucide-react';
import { useLayoutEffect, useRef } from 'react';
import { useNotesStore } from '../notesStore';
import { displayTitle } from '../noteRowLink';
import type { DropPosition } from './dragItems';
import { useDragState } from './dragState';
import { followPointer, pointerPosition } from './pointerTracking';
import '../../shared/layers.css';
import './dragAndDrop.css';

const POSITION_WORDS: Record<DropPosition, string> = {
  before: 'Перед',
  inside: 'Внутрь',
  after: 'После',
};

/** Keeps clear of the cursor so the pointer still sees the row under it. */
const OFFSET = 12;

/** The label that follows the pointer while a note or folder is dragged. */
export function DragImage() {
  const item = useDragState((state) => state.item);
  const indicator = useDragState((state) => state.indicator);
  const targetName = useNotesStore((state) =>
    indicator ? state.folders.find((folder) => folder.id === indicator.folderId)?.name : undefined,
  );
  const element = useRef<HTMLDivElement>(null);

  // Moved by style rather than by render: a re-render per pointer move would cost a frame.
  useLayoutEffect(() => {
    if (!item) return undefined;
    const place = () => {
      const { x, y } = pointerPosition();
      if (element.current) element.current.style.transform = `translate(${x + OFFSET}px, ${y + OFFSET}px)`;
    };
    place();
    return followPointer(place);
  }, [item]);

  if (!item) return null;
  const Icon = item.type === 'note' ? FileText : FolderIcon;
  const label = item.type === 'note' ? displayTitle(item.title) : item.name;
  return (
    <div ref={element} className="drag-image" data-testid="drag-image" aria-hidden>
      <div className="drag-image-item">
        <Icon size={16} aria-hidden />
        <span className="drag-image-label">{label}</span>
      </div>
      {indicator && targetName !== undefined ? (
        <div className="drag-image-target">
          {POSITION_WORDS[indicator.position]} «{targetName}»
        </div>
      ) : null}
    </div>
  );
}
