import dagre from '@dagrejs/dagre';

export type LayoutDirection = 'TB' | 'LR';

export interface LayoutBlock {
  id: string;
  width: number;
  height: number;
}

export interface LayoutConnector {
  source: string;
  target: string;
}

/** New top-left corners, with the chart's bounding box starting at (0, 0). */
export function layoutDiagram(
  blocks: readonly LayoutBlock[],
  connectors: readonly LayoutConnector[],
  direction: LayoutDirection = 'TB',
): Map<string, { x: number; y: number }> {
  // A simple graph: parallel connectors between the same two blocks count once.
  const graph = new dagre.graphlib.Graph<object, { width: number; height: number; x: number; y: number }>();
  graph.setGraph({
    rankdir: direction,
    nodesep: 48,
    ranksep: 64,
    edgesep: 20,
    ranker: 'network-simplex',
  });
  graph.setDefaultEdgeLabel(() => ({}));
  for (const block of blocks)
    graph.setNode(block.id, { width: block.width, height: block.height, x: 0, y: 0 });
  for (const connector of connectors) {
    if (graph.hasNode(connector.source) && graph.hasNode(connector.target)) {
      graph.setEdge(connector.source, connector.target);
    }
  }
  dagre.layout(graph);

  const placed = blocks.map((block) => {
    const node = graph.node(block.id);
    return { id: block.id, x: node.x - block.width / 2, y: node.y - block.height / 2 };
  });
  const minX = Math.min(...placed.map((block) => block.x));
  const minY = Math.min(...placed.map((block) => block.y));
  return new Map(placed.map((block) => [block.id, { x: block.x - minX, y: block.y - minY }]));
}
