import {
  Background,
  BackgroundVariant,
  ConnectionMode,
  Controls,
  MarkerType,
  MiniMap,
  Panel,
  ReactFlow,
  ReactFlowProvider,
  useEdgesState,
  useNodesState,
  useReactFlow,
  type Connection,
  type Edge,
  type FinalConnectionState,
} from '@xyflow/react';
import '@xyflow/react/dist/style.css';
import { ChevronDown, Maximize, Network, Shapes } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { newId } from '../../data';
import { DropdownMenu, IconButton, promptDialog, useUiState } from '../../shared';
import { loadBoardData, saveBoardData } from '../boardRepository';
import {
  blockSize,
  DIAGRAM_SAVE_DELAY,
  diagramText,
  parseDiagram,
  storedText,
  type DiagramDocument,
} from './diagramDocument';
import { layoutDiagram, type LayoutDirection } from './layoutDiagram';
import { ShapeIcon } from './ShapeIcon';
import { ShapeNode, type ShapeBlock } from './ShapeNode';
import { ShapePicker } from './ShapePicker';
import { blockColors, SHAPE_GROUPS, SHAPES, type ShapeKey } from './shapes';
import './diagram.css';

const NODE_TYPES = { shape: ShapeNode };
const CASCADE_STEP = 24;
const CASCADE_CYCLE = 5;
const FIT_ANIMATED = { padding: 0.2, duration: 300 };
const OPPOSITE: Record<string, string> = { top: 'bottom', bottom: 'top', left: 'right', right: 'left' };
const DEFAULT_EDGE = {
  type: 'smoothstep',
  markerEnd: { type: MarkerType.ArrowClosed, width: 18, height: 18 },
};
const HINT =
  'Добавьте блок на панели слева вверху. Чтобы соединить блоки, потяните от точки на краю блока; если отпустить на пустом месте — появится новый блок. Двойной клик — изменить текст или подпись стрелки.';

function toBlocks(document: DiagramDocument): ShapeBlock[] {
  return document.nodes.map((node) => ({
    id: node.id,
    type: 'shape',
    position: { ...node.position },
    width: node.width,
    height: node.height,
    data: { ...node.data },
  }));
}

function toConnectors(document: DiagramDocument): Edge[] {
  return document.edges.map((edge) => ({ ...edge }));
}

function connectorId(
  source: string,
  sourceHandle: string | null,
  target: string,
  targetHandle: string | null,
) {
  return `e-${source}${sourceHandle ?? ''}-${target}${targetHandle ?? ''}`;
}

function makeBlock(shape: ShapeKey, centre: { x: number; y: number }): ShapeBlock {
  const info = SHAPES[shape];
  return {
    id: newId(),
    type: 'shape',
    position: { x: Math.round(centre.x - info.width / 2), y: Math.round(centre.y - info.height / 2) },
    width: info.width,
    height: info.height,
    selected: true,
    data: { shape, label: info.text, color: info.color, autoEdit: true },
  };
}

function DiagramCanvas({ boardId, document }: { boardId: string; document: DiagramDocument }) {
  const [nodes, setNodes, onNodesChange] = useNodesState<ShapeBlock>(toBlocks(document));
  const [edges, setEdges, onEdgesChange] = useEdgesState(toConnectors(document));
  const flow = useReactFlow<ShapeBlock>();
  const theme = useUiState((state) => state.theme);
  const area = useRef<HTMLDivElement>(null);
  const [connecting, setConnecting] = useState(false);
  const [picking, setPicking] = useState(false);

  // What was last written (without the viewport), and the timer of the save that is due.
  const lastSaved = useRef(diagramText(toBlocks(document), toConnectors(document)));
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const current = useRef({ nodes, edges });
  useEffect(() => {
    current.current = { nodes, edges };
  }, [nodes, edges]);

  const save = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
    const text = diagramText(current.current.nodes, current.current.edges);
    lastSaved.current = text;
    const parsed = JSON.parse(text) as DiagramDocument;
    void saveBoardData(boardId, storedText(parsed, flow.getViewport()));
  }, [boardId, flow]);

  const schedule = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = setTimeout(save, DIAGRAM_SAVE_DELAY);
  }, [save]);

  useEffect(() => {
    if (diagramText(nodes, edges) !== lastSaved.current) schedule();
  }, [nodes, edges, schedule]);

  // Leaving the board writes a change that is still waiting.
  useEffect(
    () => () => {
      if (timer.current !== null) save();
    },
    [save],
  );

  const addBlock = (block: ShapeBlock) => {
    setNodes((all) => [...all.map((node) => (node.selected ? { ...node, selected: false } : node)), block]);
  };

  const addFromPanel = (shape: ShapeKey) => {
    const rect = area.current?.getBoundingClientRect();
    if (!rect) return;
    const step = (nodes.length % CASCADE_CYCLE) * CASCADE_STEP;
    const centre = flow.screenToFlowPosition({
      x: rect.left + rect.width / 2 + step,
      y: rect.top + rect.height / 2 + step,
    });
    addBlock(makeBlock(shape, centre));
  };

  const onConnect = (connection: Connection) => {
    setEdges((all) => {
      const same = all.some(
        (edge) =>
          edge.source === connection.source &&
          edge.target === connection.target &&
          (edge.sourceHandle ?? null) === (connection.sourceHandle ?? null) &&
          (edge.targetHandle ?? null) === (connection.targetHandle ?? null),
      );
      if (same) return all;
      const { source, target, sourceHandle, targetHandle } = connection;
      return [
        ...all,
        {
          id: connectorId(source, sourceHandle, target, targetHandle),
          source,
          target,
          sourceHandle,
          targetHandle,
        },
      ];
    });
  };

  const onConnectEnd = (event: MouseEvent | TouchEvent, state: FinalConnectionState) => {
    setConnecting(false);
    if (state.isValid === true || state.toHandle || !state.fromNode) return;
    const point = 'changedTouches' in event ? event.changedTouches[0] : event;
    if (!point) return;
    const block = makeBlock('process', flow.screenToFlowPosition({ x: point.clientX, y: point.clientY }));
    const sourceHandle = state.fromHandle.id ?? 'bottom';
    const targetHandle = state.fromHandle.id ? (OPPOSITE[state.fromHandle.id] ?? 'top') : 'top';
    const source = state.fromNode.id;
    addBlock(block);
    setEdges((all) => [
      ...all,
      {
        id: connectorId(source, sourceHandle, block.id, targetHandle),
        source,
        target: block.id,
        sourceHandle,
        targetHandle,
      },
    ]);
  };

  const editLabel = async (edge: Edge) => {
    const text = await promptDialog({
      title: 'Подпись стрелки',
      placeholder: 'Например: да / нет',
      initial: typeof edge.label === 'string' ? edge.label : '',
      allowEmpty: true,
    });
    if (text === null) return;
    const label = text.trim();
    setEdges((all) =>
      all.map((other) => {
        if (other.id !== edge.id) return other;
        const next: Edge = { ...other, label };
        if (label === '') delete next.label;
        return next;
      }),
    );
  };

  const arrange = (direction: LayoutDirection) => {
    const positions = layoutDiagram(
      nodes.map((node) => ({ id: node.id, ...blockSize(node) })),
      edges,
      direction,
    );
    setNodes((all) => all.map((node) => ({ ...node, position: positions.get(node.id) ?? node.position })));
    // The fit waits for the moved blocks to be drawn.
    requestAnimationFrame(() => void flow.fitView(FIT_ANIMATED));
  };

  const onMoveEnd = (event: MouseEvent | TouchEvent | null) => {
    // Only the user's pans and zooms are stored; fitting on opening writes nothing.
    if (event) schedule();
  };

  const initialFit = useMemo(() => !document.viewport && document.nodes.length > 0, [document]);

  return (
    <div ref={area} className={connecting ? 'nv-diagram connecting' : 'nv-diagram'}>
      <ReactFlow<ShapeBlock>
        nodes={nodes}
        edges={edges}
        nodeTypes={NODE_TYPES}
        onNodesChange={onNodesChange}
        onEdgesChange={onEdgesChange}
        onConnect={onConnect}
        onConnectStart={() => {
          setConnecting(true);
        }}
        onConnectEnd={onConnectEnd}
        onEdgeDoubleClick={(_event, edge) => void editLabel(edge)}
        onMoveEnd={onMoveEnd}
        onPaneClick={() => {
          setPicking(false);
        }}
        connectionMode={ConnectionMode.Loose}
        connectionRadius={20}
        deleteKeyCode={['Backspace', 'Delete']}
        zoomOnDoubleClick={false}
        snapToGrid
        snapGrid={[8, 8]}
        minZoom={0.5}
        maxZoom={2}
        defaultViewport={document.viewport ?? { x: 0, y: 0, zoom: 1 }}
        fitView={initialFit}
        fitViewOptions={{ padding: 0.1 }}
        defaultEdgeOptions={DEFAULT_EDGE}
        colorMode={theme}
        proOptions={{ hideAttribution: true }}
      >
        <Background variant={BackgroundVariant.Dots} gap={16} size={1} bgColor="var(--bg)" />
        <Controls showInteractive={false} />
        <MiniMap<ShapeBlock>
          pannable
          zoomable
          maskColor="color-mix(in srgb, var(--bg) 60%, transparent)"
          nodeColor={(node) => blockColors(node.data.color).fill}
          nodeStrokeColor={(node) => blockColors(node.data.color).stroke}
          nodeStrokeWidth={3}
        />
        <Panel position="top-left" className="nv-diagram-panel">
          {SHAPE_GROUPS[0]?.map((shape) => (
            <IconButton
              key={shape}
              label={`Добавить: ${SHAPES[shape].name}`}
              onClick={() => {
                addFromPanel(shape);
              }}
            >
              <ShapeIcon shape={shape} />
            </IconButton>
          ))}
          <span className="nv-diagram-picker-anchor">
            <button
              type="button"
              className="nv-diagram-button"
              aria-expanded={picking}
              onClick={() => {
                setPicking((open) => !open);
              }}
            >
              <Shapes size={16} aria-hidden />
              Все фигуры
              <ChevronDown size={12} aria-hidden />
            </button>
            {picking && (
              <div
                className="nv-diagram-picker"
                onKeyDown={(event) => {
                  if (event.key === 'Escape') setPicking(false);
                }}
              >
                <ShapePicker
                  onPick={(shape) => {
                    setPicking(false);
                    addFromPanel(shape);
                  }}
                />
              </div>
            )}
          </span>
          <DropdownMenu
            align="start"
            items={[
              {
                label: 'Сверху вниз',
                onSelect: () => {
                  arrange('TB');
                },
              },
              {
                label: 'Слева направо',
                onSelect: () => {
                  arrange('LR');
                },
              },
            ]}
            trigger={(open) => (
              <button
                type="button"
                className="nv-diagram-button"
                disabled={nodes.length === 0}
                onClick={open}
              >
                <Network size={16} aria-hidden />
                Выровнять
              </button>
            )}
          />
          <IconButton label="Показать всю схему" onClick={() => void flow.fitView(FIT_ANIMATED)}>
            <Maximize size={16} aria-hidden />
          </IconButton>
        </Panel>
        {nodes.length === 0 && <div className="nv-diagram-hint">{HINT}</div>}
      </ReactFlow>
    </div>
  );
}

/** The flowchart body of a diagram board; a stored text it cannot read leaves the body empty. */
export default function DiagramBoard({ boardId }: { boardId: string }) {
  const [document, setDocument] = useState<DiagramDocument | null | undefined>(undefined);

  useEffect(() => {
    let live = true;
    void loadBoardData(boardId).then((text) => {
      if (live) setDocument(parseDiagram(text));
    });
    return () => {
      live = false;
    };
  }, [boardId]);

  if (!document) return <div className="board-body-fill" data-testid="board-body" />;
  return (
    <ReactFlowProvider>
      <DiagramCanvas boardId={boardId} document={document} />
    </ReactFlowProvider>
  );
}
