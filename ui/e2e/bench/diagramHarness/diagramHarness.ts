import { layoutDiagram, type LayoutDirection } from '../../../boards/diagram/layoutDiagram';

/*
 * The chart's layered layout on a page of its own, with no canvas and no app around it: the
 * reference the board's "Выровнять" is set against. It is given the stored chart text, and times
 * only the layout of the blocks and connectors read from it, as the board lays them out.
 */

interface StoredChart {
  nodes: { id: string; width: number; height: number }[];
  edges: { source: string; target: string }[];
}

interface BenchWindow {
  benchLayout: (
    text: string,
    direction: LayoutDirection,
  ) => { elapsed: number; positions: [string, { x: number; y: number }][] };
}

(window as unknown as BenchWindow).benchLayout = (text, direction) => {
  const chart = JSON.parse(text) as StoredChart;
  const blocks = chart.nodes.map(({ id, width, height }) => ({ id, width, height }));
  const start = performance.now();
  const positions = layoutDiagram(blocks, chart.edges, direction);
  const elapsed = performance.now() - start;
  return { elapsed, positions: [...positions] };
};
