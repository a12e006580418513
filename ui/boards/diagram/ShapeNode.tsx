import { Handle, NodeResizer, Position, useReactFlow, type Node, type NodeProps } from '@xyflow/react';
import { useEffect, useRef, useState } from 'react';
import type { BlockData } from './diagramDocument';
import { blockColors, MIN_BLOCK_HEIGHT, MIN_BLOCK_WIDTH, shapeInfo, SHAPES, type ShapeKey } from './shapes';

export type ShapeBlock = Node<BlockData, 'shape'>;

const HANDLES: [string, Position][] = [
  ['top', Position.Top],
  ['right', Position.Right],
  ['bottom', Position.Bottom],
  ['left', Position.Left],
];

/** The outline at a small size, stroked in the text colour: the palette's picture of a shape. */
export function ShapeIcon({ shape }: { shape: ShapeKey }) {
  if (shape === 'text') {
    return (
      <svg width={22} height={18} viewBox="0 0 22 18" aria-hidden>
        <text x={11} y={14} textAnchor="middle" fontWeight={700} fontSize={14} fill="currentColor">
          T
        </text>
      </svg>
    );
  }
  const [w, h] =
    shape === 'connector'
      ? [14, 14]
      : shape === 'database'
        ? [16, 18]
        : shape === 'decision'
          ? [22, 16]
          : [22, 14];
  const { outline, inner } = SHAPES[shape].draw(w, h);
  return (
    <svg width={22} height={18} viewBox="0 0 22 18" aria-hidden>
      <g
        transform={`translate(${(22 - w) / 2} ${(18 - h) / 2})`}
        fill="none"
        stroke="currentColor"
        strokeWidth={1.4}
      >
        {outline && <path d={outline} strokeLinejoin="round" />}
        {inner && <path d={inner} />}
      </g>
    </svg>
  );
}

export function ShapeNode({ id, data, selected, width, height }: NodeProps<ShapeBlock>) {
  const { setNodes } = useReactFlow<ShapeBlock>();
  const info = shapeInfo(data.shape);
  const w = width ?? info.width;
  const h = height ?? info.height;
  const { outline, inner } = info.draw(w, h);
  const colors = blockColors(data.color);
  const [editing, setEditing] = useState(data.autoEdit === true);
  const [draft, setDraft] = useState(data.label);
  const field = useRef<HTMLTextAreaElement>(null);
  // Escape and Enter end the edit before the field goes away; its blur must not end it again.
  const ended = useRef(false);

  useEffect(() => {
    if (editing) field.current?.select();
  }, [editing]);

  const finish = (label: string) => {
    if (ended.current) return;
    ended.current = true;
    setEditing(false);
    // Ending the first edit either way also drops the flag that opened it.
    setNodes((nodes) =>
      nodes.map((node) => {
        if (node.id !== id) return node;
        const data = { ...node.data, label };
        delete data.autoEdit;
        return { ...node, data };
      }),
    );
  };

  return (
    <div
      className="nv-shape"
      onDoubleClick={() => {
        ended.current = false;
        setDraft(data.label);
        setEditing(true);
      }}
    >
      <NodeResizer isVisible={selected && !editing} minWidth={MIN_BLOCK_WIDTH} minHeight={MIN_BLOCK_HEIGHT} />
      <svg className="nv-shape-outline" width={w} height={h} aria-hidden>
        {outline && (
          <path
            d={outline}
            fill={colors.fill}
            stroke={colors.stroke}
            strokeWidth={1.5}
            strokeLinejoin="round"
          />
        )}
        {inner && <path d={inner} fill="none" stroke={colors.stroke} strokeWidth={1.5} />}
      </svg>
      <div
        className="nv-shape-text"
        style={{
          padding: `${info.inset.top}px ${info.inset.right}px ${info.inset.bottom}px ${info.inset.left}px`,
        }}
      >
        {!editing &&
          (data.label === '' ? (
            <span className="nv-shape-label nv-shape-placeholder">Двойной клик — текст</span>
          ) : (
            <span className="nv-shape-label">{data.label}</span>
          ))}
      </div>
      {editing && (
        <textarea
          ref={field}
          className="nv-shape-field nodrag nowheel nopan"
          aria-label="Текст блока"
          rows={2}
          value={draft}
          autoFocus
          onChange={(event) => {
            setDraft(event.target.value);
          }}
          onKeyDown={(event) => {
            // The canvas must not see these keys: Backspace and Delete edit text here.
            event.stopPropagation();
            if (event.key === 'Enter' && !event.shiftKey) {
              event.preventDefault();
              finish(draft.trim());
            } else if (event.key === 'Escape') {
              event.preventDefault();
              finish(data.label);
            }
          }}
          onBlur={() => {
            finish(draft.trim());
          }}
        />
      )}
      {HANDLES.map(([name, position]) => (
        <Handle key={name} id={name} type="source" position={position} className="nv-handle" />
      ))}
    </div>
  );
}
