import { shapeInfo } from './shapes';

export const DIAGRAM_SAVE_DELAY = 600;

export type HandleName = 'top' | 'right' | 'bottom' | 'left';

export interface BlockData {
  shape: string;
  label: string;
  color: string | null;
  /** Only while a new block waits for its first edit; never stored. */
  autoEdit?: boolean;
  [key: string]: unknown;
}

export interface StoredBlock {
  id: string;
  position: { x: number; y: number };
  width: number;
  height: number;
  data: { shape: string; label: string; color: string | null };
}

export interface StoredConnector {
  id: string;
  source: string;
  target: string;
  sourceHandle: string | null;
  targetHandle: string | null;
  label?: string;
}

export interface Viewport {
  x: number;
  y: number;
  zoom: number;
}

export interface DiagramDocument {
  nodes: StoredBlock[];
  edges: StoredConnector[];
  viewport?: Viewport;
}

/** What the canvas holds of a block: the fields serialisation reads. */
export interface CanvasBlock {
  id: string;
  position: { x: number; y: number };
  width?: number;
  height?: number;
  measured?: { width?: number; height?: number };
  data: BlockData;
}

export interface CanvasConnector {
  id: string;
  source: string;
  target: string;
  sourceHandle?: string | null;
  targetHandle?: string | null;
  label?: unknown;
}

/** Size as the block is shown: set size, else measured, else the shape's default. */
export function blockSize(block: CanvasBlock): { width: number; height: number } {
  const info = shapeInfo(block.data.shape);
  return {
    width: block.width ?? block.measured?.width ?? info.width,
    height: block.height ?? block.measured?.height ?? info.height,
  };
}

export function serializeDiagram(
  blocks: readonly CanvasBlock[],
  connectors: readonly CanvasConnector[],
): DiagramDocument {
  return {
    nodes: blocks.map((block) => {
      const size = blockSize(block);
      return {
        id: block.id,
        position: { x: Math.round(block.position.x), y: Math.round(block.position.y) },
        width: Math.round(size.width),
        height: Math.round(size.height),
        data: { shape: block.data.shape, label: block.data.label, color: block.data.color },
      };
    }),
    edges: connectors.map((connector) => {
      const stored: StoredConnector = {
        id: connector.id,
        source: connector.source,
        target: connector.target,
        sourceHandle: connector.sourceHandle ?? null,
        targetHandle: connector.targetHandle ?? null,
      };
      if (typeof connector.label === 'string' && connector.label !== '') stored.label = connector.label;
      return stored;
    }),
  };
}

/** The stored text without its viewport: what change detection compares. */
export function diagramText(blocks: readonly CanvasBlock[], connectors: readonly CanvasConnector[]): string {
  return JSON.stringify(serializeDiagram(blocks, connectors));
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const isHandle = (value: unknown) => value === null || value === undefined || typeof value === 'string';

function isStoredBlock(value: unknown): value is StoredBlock {
  if (!isRecord(value) || typeof value.id !== 'string') return false;
  const { position, data } = value;
  return (
    isRecord(position) &&
    isNumber(position.x) &&
    isNumber(position.y) &&
    isNumber(value.width) &&
    isNumber(value.height) &&
    isRecord(data) &&
    typeof data.shape === 'string' &&
    typeof data.label === 'string' &&
    (data.color === null || typeof data.color === 'string')
  );
}

function isStoredConnector(value: unknown): value is StoredConnector {
  return (
    isRecord(value) &&
    typeof value.id === 'string' &&
    typeof value.source === 'string' &&
    typeof value.target === 'string' &&
    isHandle(value.sourceHandle) &&
    isHandle(value.targetHandle) &&
    (value.label === undefined || typeof value.label === 'string')
  );
}

function isViewport(value: unknown): value is Viewport {
  return isRecord(value) && isNumber(value.x) && isNumber(value.y) && isNumber(value.zoom);
}

/**
 * Reads a stored chart. Empty text is an empty chart; text that is not a chart gives null, and the
 * editor then shows nothing and never writes over what is stored.
 */
export function parseDiagram(text: string): DiagramDocument | null {
  if (text === '') return { nodes: [], edges: [] };
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(value) || !Array.isArray(value.nodes) || !Array.isArray(value.edges)) return null;
  if (!value.nodes.every(isStoredBlock) || !value.edges.every(isStoredConnector)) return null;
  if (value.viewport !== undefined && !isViewport(value.viewport)) return null;
  return {
    nodes: value.nodes,
    edges: value.edges,
    ...(value.viewport === undefined ? {} : { viewport: value.viewport }),
  };
}

export function storedText(document: DiagramDocument, viewport: Viewport): string {
  return JSON.stringify({ nodes: document.nodes, edges: document.edges, viewport });
}
