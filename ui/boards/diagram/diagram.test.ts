import { describe, expect, it } from 'vitest';
import {
  diagramText,
  parseDiagram,
  serializeDiagram,
  storedText,
  type CanvasBlock,
  type CanvasConnector,
} from './diagramDocument';
import { layoutDiagram } from './layoutDiagram';
import { SHAPES, SHAPE_GROUPS, type ShapeKey } from './shapes';

/** Radii of every arc in a path, as [rx, ry]. */
function arcRadii(path: string | null): number[][] {
  return [...(path ?? '').matchAll(/A([\d.]+) ([\d.]+)/g)].map((match) => [
    Number(match[1]),
    Number(match[2]),
  ]);
}

describe('shape outlines follow the block size', () => {
  it.each<[ShapeKey, number, number, number[]]>([
    // A pill at every size: the radius is half the shorter side inside the 1-unit margin.
    ['terminal', 150, 56, [27, 27]],
    ['terminal', 400, 200, [99, 99]],
    ['terminal', 60, 200, [29, 29]],
    ['terminal', 40, 32, [15, 15]],
    // The action's corners do not grow with the block.
    ['process', 170, 64, [8, 8]],
    ['process', 400, 64, [8, 8]],
    ['process', 40, 12, [5, 5]],
    ['subprocess', 400, 300, [2, 2]],
    // The database rim stops growing at 14.
    ['database', 130, 90, [64, 13.5]],
    ['database', 130, 130, [64, 14]],
    ['database', 130, 60, [64, 9]],
    // The delay arc: r = min(h/2, w/2) - 1 across, h/2 - 1 down.
    ['delay', 150, 64, [31, 31]],
    ['delay', 60, 100, [29, 49]],
    ['connector', 56, 56, [27, 27]],
    ['connector', 120, 40, [59, 19]],
  ])('%s at %i × %i has arcs of radius %j', (shape, w, h, radius) => {
    const { outline } = SHAPES[shape].draw(w, h);
    for (const arc of arcRadii(outline)) expect(arc).toEqual(radius);
    expect(arcRadii(outline).length).toBeGreaterThan(0);
  });

  it.each<[ShapeKey, number, number, string | null, string | null]>([
    ['decision', 160, 110, 'M80 1 L159 55 L80 109 L1 55 Z', null],
    ['data', 170, 64, 'M25.5 1 L169 1 L144.5 63 L1 63 Z', null],
    ['data', 400, 40, 'M20 1 L399 1 L380 39 L1 39 Z', null],
    ['preparation', 170, 64, 'M25.5 1 L144.5 1 L169 32 L144.5 63 L25.5 63 L1 32 Z', null],
    ['manualInput', 170, 64, 'M1 20 L169 1 L169 63 L1 63 Z', null],
    ['manualInput', 170, 40, 'M1 14 L169 1 L169 39 L1 39 Z', null],
    ['document', 160, 72, 'M1 1 H159 V63.36 Q120 46.08 80 63.36 T1 63.36 Z', null],
    ['document', 160, 200, 'M1 1 H159 V190 Q120 170 80 190 T1 190 Z', null],
    ['subprocess', 170, 64, null, 'M12 1 V63 M158 1 V63'],
    ['subprocess', 60, 64, null, 'M6 1 V63 M54 1 V63'],
    ['database', 130, 90, null, 'M1 13.5 A64 13.5 0 0 0 129 13.5'],
    ['note', 180, 90, 'M1 1 H163 L179 17 V89 H1 Z', 'M163 1 V17 H179'],
    // The smallest note folds by 0.2 of its width.
    ['note', 40, 32, 'M1 1 H31 L39 9 V31 H1 Z', 'M31 1 V9 H39'],
    ['text', 160, 40, null, null],
  ])('%s at %i × %i', (shape, w, h, outline, inner) => {
    const drawn = SHAPES[shape].draw(w, h);
    if (outline !== null || shape === 'text') expect(drawn.outline).toBe(outline);
    expect(drawn.inner).toBe(inner);
  });

  it('groups every shape once, in palette order', () => {
    expect(SHAPE_GROUPS.flat().sort()).toEqual(Object.keys(SHAPES).sort());
    expect(SHAPE_GROUPS[0]).toEqual(['terminal', 'process', 'decision', 'data']);
  });
});

const block = (id: string, x: number, y: number, extra: Partial<CanvasBlock> = {}): CanvasBlock => ({
  id,
  position: { x, y },
  data: { shape: 'process', label: id, color: null },
  ...extra,
});

describe('stored chart text', () => {
  it('rounds, orders keys, takes set then measured then default size, and drops empty labels', () => {
    const blocks: CanvasBlock[] = [
      block('a', 10.4, -3.6, { width: 200.6, height: 80.2, measured: { width: 1, height: 1 } }),
      block('b', 0, 0, { measured: { width: 99.5, height: 40.4 } }),
      {
        ...block('c', 1, 2),
        data: { shape: 'note', label: '', color: '#ffc53d', autoEdit: true, selected: true },
      },
    ];
    const connectors: CanvasConnector[] = [
      { id: 'e1', source: 'a', target: 'b', sourceHandle: 'bottom', targetHandle: 'top', label: 'да' },
      { id: 'e2', source: 'b', target: 'c', sourceHandle: 'right', targetHandle: 'left', label: '' },
    ];
    expect(diagramText(blocks, connectors)).toBe(
      '{"nodes":[' +
        '{"id":"a","position":{"x":10,"y":-4},"width":201,"height":80,"data":{"shape":"process","label":"a","color":null}},' +
        '{"id":"b","position":{"x":0,"y":0},"width":100,"height":40,"data":{"shape":"process","label":"b","color":null}},' +
        '{"id":"c","position":{"x":1,"y":2},"width":180,"height":90,"data":{"shape":"note","label":"","color":"#ffc53d"}}],' +
        '"edges":[' +
        '{"id":"e1","source":"a","target":"b","sourceHandle":"bottom","targetHandle":"top","label":"да"},' +
        '{"id":"e2","source":"b","target":"c","sourceHandle":"right","targetHandle":"left"}]}',
    );
  });

  it('reads back a stored chart and writes the same text', () => {
    const text =
      '{"nodes":[{"id":"n1","position":{"x":-40,"y":16},"width":170,"height":64,"data":{"shape":"process","label":"Шаг\\nдва","color":"#e5484d"}},' +
      '{"id":"n2","position":{"x":0,"y":120},"width":56,"height":56,"data":{"shape":"mystery","label":"","color":null}}],' +
      '"edges":[{"id":"x-n1bottom-n2top","source":"n1","target":"n2","sourceHandle":"bottom","targetHandle":"top","label":"нет"}],' +
      '"viewport":{"x":12.5,"y":-3,"zoom":1.25}}';
    const document = parseDiagram(text);
    expect(document).not.toBeNull();
    if (!document) return;
    // The canvas form the editor builds from it: size set, label on the connector.
    const blocks = document.nodes.map((node) => ({ ...node, data: { ...node.data } }));
    const reopened = serializeDiagram(blocks, document.edges);
    expect(storedText(reopened, document.viewport ?? { x: 0, y: 0, zoom: 1 })).toBe(text);
  });

  it.each([
    ['empty text is an empty chart', '', { nodes: [], edges: [] }],
    ['not JSON', '{nodes', null],
    ['JSON of another shape', '{"elements":[]}', null],
    ['a list', '[]', null],
    ['a block without size', '{"nodes":[{"id":"a","position":{"x":0,"y":0},"data":{}}],"edges":[]}', null],
    ['a connector without ends', '{"nodes":[],"edges":[{"id":"e"}]}', null],
    ['a broken viewport', '{"nodes":[],"edges":[],"viewport":{"x":"0"}}', null],
  ])('%s', (_, text, expected) => {
    expect(parseDiagram(text)).toEqual(expected);
  });
});

describe('layoutDiagram', () => {
  const chain = [
    { id: 'a', width: 150, height: 56 },
    { id: 'b', width: 170, height: 64 },
    { id: 'c', width: 160, height: 110 },
  ];
  const chainLinks = [
    { source: 'a', target: 'b' },
    { source: 'b', target: 'c' },
  ];

  it('stacks a chain top to bottom on one vertical line, 64 apart, from y 0', () => {
    const at = layoutDiagram(chain, chainLinks, 'TB');
    const centres = chain.map((node) => (at.get(node.id)?.x ?? NaN) + node.width / 2);
    expect(new Set(centres).size).toBe(1);
    expect(at.get('a')).toEqual({ x: 10, y: 0 });
    expect(at.get('b')?.y).toBe(56 + 64);
    expect(at.get('c')?.y).toBe(56 + 64 + 64 + 64);
  });

  it('lays a chain left to right on one horizontal line, 64 apart, from x 0', () => {
    const at = layoutDiagram(chain, chainLinks, 'LR');
    const middles = chain.map((node) => (at.get(node.id)?.y ?? NaN) + node.height / 2);
    expect(new Set(middles).size).toBe(1);
    expect(at.get('a')?.x).toBe(0);
    expect(at.get('b')?.x).toBe(150 + 64);
    expect(at.get('c')?.x).toBe(150 + 64 + 170 + 64);
    expect(Math.min(...[...at.values()].map((point) => point.y))).toBe(0);
  });

  it('ranks a cycle, keeps blocks apart and starts the box at the origin', () => {
    const square = ['a', 'b', 'c'].map((id) => ({ id, width: 100, height: 50 }));
    const at = layoutDiagram(square, [...chainLinks, { source: 'c', target: 'a' }]);
    expect(at.size).toBe(3);
    const ys = [...at.values()].map((point) => point.y);
    expect(Math.min(...ys)).toBe(0);
    expect(Math.min(...[...at.values()].map((point) => point.x))).toBe(0);
    // Three ranks despite the cycle: a at the top, b below, c below b.
    expect(at.get('a')?.y).toBeLessThan(at.get('b')?.y ?? 0);
    expect(at.get('b')?.y).toBeLessThan(at.get('c')?.y ?? 0);
  });

  it('counts parallel connectors once and ignores those to missing blocks', () => {
    const pair = chain.slice(0, 2);
    const once = layoutDiagram(pair, [{ source: 'a', target: 'b' }]);
    const many = layoutDiagram(pair, [
      { source: 'a', target: 'b' },
      { source: 'a', target: 'b' },
      { source: 'a', target: 'b' },
      { source: 'a', target: 'gone' },
    ]);
    expect(many).toEqual(once);
    expect(once.get('b')?.y).toBe(56 + 64);
  });

  it('places blocks without connectors side by side 48 apart', () => {
    const at = layoutDiagram(chain.slice(0, 2), [], 'TB');
    expect(at.get('a')).toEqual({ x: 0, y: 4 });
    expect(at.get('b')).toEqual({ x: 150 + 48, y: 0 });
  });
});
