import { ShapeIcon } from './ShapeIcon';
import { SHAPE_GROUPS, SHAPES, type ShapeKey } from './shapes';

/** Every shape in its three groups; the block's own shape, when there is one, is marked. */
export function ShapePicker({ current, onPick }: { current?: ShapeKey; onPick: (shape: ShapeKey) => void }) {
  return (
    <div className="nv-shape-picker" role="menu" aria-label="Фигуры">
      {SHAPE_GROUPS.map((group) => (
        <div key={group[0]} className="nv-shape-picker-group">
          {group.map((shape) => (
            <button
              key={shape}
              type="button"
              role="menuitemradio"
              aria-checked={shape === current}
              className={shape === current ? 'nv-shape-choice current' : 'nv-shape-choice'}
              title={SHAPES[shape].name}
              onClick={() => {
                onPick(shape);
              }}
            >
              <ShapeIcon shape={shape} />
              <span className="nv-shape-choice-name">{SHAPES[shape].name}</span>
            </button>
          ))}
        </div>
      ))}
    </div>
  );
}
