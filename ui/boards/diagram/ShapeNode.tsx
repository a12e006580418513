import {
  Handle,
  NodeResizer,
  NodeToolbar,
  Position,
  useReactFlow,
  type Node,
  type NodeProps,
} from '@xyflow/react';
import { memo, useEffect, useRef, useState } from 'react';
import type { BlockData } from './diagramDocument';
import { BlockToolbar } from './BlockToolbar';
import { blockColors, MIN_BLOCK_HEIGHT, MIN_BLOCK_WIDTH, shapeInfo } from './shapes';

export type ShapeBlock = Node<BlockData, 'shape'>;

const HANDLES: [string, Position][] = [
  ['top', Position.Top],
  ['right', Position.Right],
  ['bottom', Position.Bottom],
  ['left', Position.Left],
];

function ShapeNodeBody({ id, data, selected, width, height }: NodeProps<ShapeBlock>) {
  const { setNodes, deleteElements } = useReactFlow<ShapeBlock>();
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
      {/* Mounted only while shown: a hidden toolbar still follows every pan and zoom of the canvas. */}
      {selected && !editing && (
        <NodeToolbar isVisible position={Position.Top} offset={12}>
          <BlockToolbar
            data={data}
            onChange={(fields) => {
              setNodes((nodes) =>
                nodes.map((node) => (node.id === id ? { ...node, data: { ...node.data, ...fields } } : node)),
              );
            }}
            onDelete={() => void deleteElements({ nodes: [{ id }] })}
          />
        </NodeToolbar>
      )}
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

/**
 * A block draws nothing from its position, so moving blocks (a drag, a layout) or measuring them
 * leaves their bodies alone; only the canvas's wrapper around each one moves.
 */
export const ShapeNode = memo(
  ShapeNodeBody,
  (before, after) =>
    before.id === after.id &&
    before.data === after.data &&
    before.selected === after.selected &&
    before.width === after.width &&
    before.height === after.height,
);
