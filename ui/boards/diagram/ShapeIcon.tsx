import { SHAPES, type ShapeKey } from './shapes';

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
