import { COLOR_PALETTE } from '../../data';

export type ShapeKey =
  | 'terminal'
  | 'process'
  | 'decision'
  | 'data'
  | 'subprocess'
  | 'document'
  | 'database'
  | 'manualInput'
  | 'preparation'
  | 'delay'
  | 'connector'
  | 'note'
  | 'text';

/** Outline and inner lines of a block as SVG path data; `outline` is null for text-only blocks. */
export interface ShapeOutline {
  outline: string | null;
  inner: string | null;
}

export interface TextInset {
  top: number;
  right: number;
  bottom: number;
  left: number;
}

export interface ShapeInfo {
  name: string;
  text: string;
  width: number;
  height: number;
  color: string | null;
  inset: TextInset;
  draw: (w: number, h: number) => ShapeOutline;
}

/** Two decimals keep the paths short and stable without visibly moving any edge. */
function n(value: number): string {
  return String(Math.round(value * 100) / 100);
}

/** Radius clamped so the corners never overlap, whatever the block is stretched to. */
export function roundedRectPath(w: number, h: number, radius: number): string {
  const r = Math.max(0, Math.min(radius, (h - 2) / 2, (w - 2) / 2));
  const arc = (x: number, y: number) => `A${n(r)} ${n(r)} 0 0 1 ${n(x)} ${n(y)}`;
  return [
    `M${n(1 + r)} 1`,
    `H${n(w - 1 - r)}`,
    arc(w - 1, 1 + r),
    `V${n(h - 1 - r)}`,
    arc(w - 1 - r, h - 1),
    `H${n(1 + r)}`,
    arc(1, h - 1 - r),
    `V${n(1 + r)}`,
    arc(1 + r, 1),
    'Z',
  ].join(' ');
}

function polygon(points: [number, number][]): string {
  return points.map(([x, y], index) => `${index === 0 ? 'M' : 'L'}${n(x)} ${n(y)}`).join(' ') + ' Z';
}

const only = (outline: string | null): ShapeOutline => ({ outline, inner: null });

const BASE_INSET: TextInset = { top: 8, right: 12, bottom: 8, left: 12 };

function inset(sides: Partial<TextInset> = {}): TextInset {
  return { ...BASE_INSET, ...sides };
}

export const SHAPES: Record<ShapeKey, ShapeInfo> = {
  terminal: {
    name: 'Начало / конец',
    text: 'Начало',
    width: 150,
    height: 56,
    color: null,
    inset: inset(),
    draw: (w, h) => only(roundedRectPath(w, h, h / 2)),
  },
  process: {
    name: 'Действие',
    text: 'Действие',
    width: 170,
    height: 64,
    color: null,
    inset: inset(),
    draw: (w, h) => only(roundedRectPath(w, h, 8)),
  },
  decision: {
    name: 'Условие',
    text: 'Условие?',
    width: 160,
    height: 110,
    color: null,
    inset: inset({ left: 36, right: 36, top: 24, bottom: 24 }),
    draw: (w, h) =>
      only(
        polygon([
          [w / 2, 1],
          [w - 1, h / 2],
          [w / 2, h - 1],
          [1, h / 2],
        ]),
      ),
  },
  data: {
    name: 'Ввод / вывод',
    text: 'Данные',
    width: 170,
    height: 64,
    color: null,
    inset: inset({ left: 28, right: 28 }),
    draw: (w, h) => {
      const s = Math.min(0.15 * w, 0.5 * h);
      return only(
        polygon([
          [s, 1],
          [w - 1, 1],
          [w - s, h - 1],
          [1, h - 1],
        ]),
      );
    },
  },
  subprocess: {
    name: 'Подпроцесс',
    text: 'Подпроцесс',
    width: 170,
    height: 64,
    color: null,
    inset: inset({ left: 20, right: 20 }),
    draw: (w, h) => {
      const s = Math.min(12, 0.1 * w);
      return {
        outline: roundedRectPath(w, h, 2),
        inner: `M${n(s)} 1 V${n(h - 1)} M${n(w - s)} 1 V${n(h - 1)}`,
      };
    },
  },
  document: {
    name: 'Документ',
    text: 'Документ',
    width: 160,
    height: 72,
    color: null,
    inset: inset({ bottom: 16 }),
    draw: (w, h) => {
      const s = Math.min(0.12 * h, 10);
      return only(
        `M1 1 H${n(w - 1)} V${n(h - s)} Q${n(0.75 * w)} ${n(h - 3 * s)} ${n(w / 2)} ${n(h - s)} T1 ${n(h - s)} Z`,
      );
    },
  },
  database: {
    name: 'База данных',
    text: 'База данных',
    width: 130,
    height: 90,
    color: null,
    inset: inset({ top: 24 }),
    draw: (w, h) => {
      const s = Math.min(0.15 * h, 14);
      const rx = w / 2 - 1;
      const arc = (x: number, y: number) => `A${n(rx)} ${n(s)} 0 0 0 ${n(x)} ${n(y)}`;
      return {
        outline: `M1 ${n(s)} V${n(h - s)} ${arc(w - 1, h - s)} V${n(s)} ${arc(1, s)} Z`,
        inner: `M1 ${n(s)} ${arc(w - 1, s)}`,
      };
    },
  },
  manualInput: {
    name: 'Ручной ввод',
    text: 'Ввод с клавиатуры',
    width: 170,
    height: 64,
    color: null,
    inset: inset({ top: 16 }),
    draw: (w, h) =>
      only(
        polygon([
          [1, Math.min(0.35 * h, 20)],
          [w - 1, 1],
          [w - 1, h - 1],
          [1, h - 1],
        ]),
      ),
  },
  preparation: {
    name: 'Подготовка',
    text: 'Подготовка',
    width: 170,
    height: 64,
    color: null,
    inset: inset({ left: 28, right: 28 }),
    draw: (w, h) => {
      const s = Math.min(0.15 * w, 0.5 * h);
      return only(
        polygon([
          [s, 1],
          [w - s, 1],
          [w - 1, h / 2],
          [w - s, h - 1],
          [s, h - 1],
          [1, h / 2],
        ]),
      );
    },
  },
  delay: {
    name: 'Ожидание',
    text: 'Ожидание',
    width: 150,
    height: 64,
    color: null,
    inset: inset({ right: 24 }),
    draw: (w, h) => {
      const r = Math.min(h / 2, w / 2) - 1;
      const left = w - 1 - r;
      return only(`M1 1 H${n(left)} A${n(r)} ${n(h / 2 - 1)} 0 0 1 ${n(left)} ${n(h - 1)} H1 Z`);
    },
  },
  connector: {
    name: 'Соединитель',
    text: 'A',
    width: 56,
    height: 56,
    color: null,
    inset: inset({ left: 4, right: 4 }),
    draw: (w, h) => {
      const arc = `A${n(w / 2 - 1)} ${n(h / 2 - 1)} 0 1 0`;
      return only(`M1 ${n(h / 2)} ${arc} ${n(w - 1)} ${n(h / 2)} ${arc} 1 ${n(h / 2)} Z`);
    },
  },
  note: {
    name: 'Комментарий',
    text: 'Комментарий',
    width: 180,
    height: 90,
    color: '#ffc53d',
    inset: inset({ right: 20, top: 12 }),
    draw: (w, h) => {
      const f = Math.min(16, 0.2 * w, 0.3 * h);
      return {
        outline: `M1 1 H${n(w - 1 - f)} L${n(w - 1)} ${n(1 + f)} V${n(h - 1)} H1 Z`,
        inner: `M${n(w - 1 - f)} 1 V${n(1 + f)} H${n(w - 1)}`,
      };
    },
  },
  text: {
    name: 'Текст',
    text: 'Текст',
    width: 160,
    height: 40,
    color: null,
    inset: inset(),
    draw: () => only(null),
  },
};

export const SHAPE_GROUPS: ShapeKey[][] = [
  ['terminal', 'process', 'decision', 'data'],
  ['subprocess', 'document', 'database', 'manualInput', 'preparation', 'delay', 'connector'],
  ['note', 'text'],
];

export const BLOCK_COLORS: (string | null)[] = [null, ...COLOR_PALETTE.slice(0, 7), '#ffc53d'];

export const MIN_BLOCK_WIDTH = 40;
export const MIN_BLOCK_HEIGHT = 32;

export function isShapeKey(value: string): value is ShapeKey {
  return Object.hasOwn(SHAPES, value);
}

/** A stored key the editor does not know is drawn as a plain action block rather than dropped. */
export function shapeInfo(key: string): ShapeInfo {
  return isShapeKey(key) ? SHAPES[key] : SHAPES.process;
}

/** Fill of a block: a coloured one takes 16 % of its colour into the raised surface. */
export function blockColors(color: string | null): { stroke: string; fill: string } {
  if (color === null) return { stroke: 'var(--fg-muted)', fill: 'var(--elevated)' };
  return { stroke: color, fill: `color-mix(in srgb, ${color} 16%, var(--elevated))` };
}
