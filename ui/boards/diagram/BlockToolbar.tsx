import { Check, ChevronDown, Trash2 } from 'lucide-react';
import { useState } from 'react';
import type { BlockData } from './diagramDocument';
import { ShapeIcon } from './ShapeIcon';
import { ShapePicker } from './ShapePicker';
import { BLOCK_COLORS, isShapeKey } from './shapes';

interface BlockToolbarProps {
  data: BlockData;
  onChange: (fields: Partial<BlockData>) => void;
  onDelete: () => void;
}

/** Shape, colour and deletion of the selected block, in one row above it. */
export function BlockToolbar({ data, onChange, onDelete }: BlockToolbarProps) {
  const [picking, setPicking] = useState(false);
  const current = isShapeKey(data.shape) ? data.shape : undefined;

  return (
    <div className="nv-block-toolbar nodrag nopan">
      <button
        type="button"
        className="nv-block-tool"
        title="Сменить фигуру"
        aria-label="Сменить фигуру"
        aria-expanded={picking}
        onClick={() => {
          setPicking((open) => !open);
        }}
      >
        <ShapeIcon shape={current ?? 'process'} />
        <ChevronDown size={12} aria-hidden />
      </button>
      <span className="nv-block-toolbar-divider" aria-hidden />
      {BLOCK_COLORS.map((color) => {
        const name = color ?? 'Без цвета';
        const chosen = color === data.color;
        return (
          <button
            key={name}
            type="button"
            className={color === null ? 'nv-swatch nv-swatch-none' : 'nv-swatch'}
            style={color === null ? undefined : { background: color }}
            title={name}
            aria-label={name}
            aria-pressed={chosen}
            onClick={() => {
              onChange({ color });
            }}
          >
            {chosen && <Check size={14} strokeWidth={3} aria-hidden />}
          </button>
        );
      })}
      <span className="nv-block-toolbar-divider" aria-hidden />
      <button
        type="button"
        className="nv-block-tool nv-block-delete"
        title="Удалить блок"
        aria-label="Удалить блок"
        onClick={onDelete}
      >
        <Trash2 size={16} aria-hidden />
      </button>
      {picking && (
        <div className="nv-block-toolbar-picker">
          <ShapePicker
            current={current}
            onPick={(shape) => {
              setPicking(false);
              onChange({ shape });
            }}
          />
        </div>
      )}
    </div>
  );
}
