export const COLOR_PALETTE = [
  '#e5484d',
  '#f76b15',
  '#30a46c',
  '#12a594',
  '#0090ff',
  '#3e63dd',
  '#8e4ec6',
  '#d6409f',
  '#a18072',
  '#6e56cf',
] as const;

export type PaletteColor = (typeof COLOR_PALETTE)[number];

/**
 * The record's own colour, or one derived from its id alone, so that an uncoloured record keeps
 * the same colour across restarts.
 */
export function recordColor(record: { id: string; color: string | null }): string {
  if (record.color) return record.color;
  let hash = 0;
  for (let i = 0; i < record.id.length; i++) {
    hash = (Math.imul(hash, 31) + record.id.charCodeAt(i)) | 0;
  }
  return COLOR_PALETTE[Math.abs(hash) % COLOR_PALETTE.length] ?? COLOR_PALETTE[0];
}

/** The palette colour seen least often in the list; ties go to the earlier palette entry. */
export function leastUsedColor(colors: readonly (string | null)[]): PaletteColor {
  const palette: readonly (string | null)[] = COLOR_PALETTE;
  const counts = COLOR_PALETTE.map(() => 0);
  for (const color of colors) {
    const index = palette.indexOf(color);
    if (index >= 0) counts[index] = (counts[index] ?? 0) + 1;
  }
  return COLOR_PALETTE[counts.indexOf(Math.min(...counts))] ?? COLOR_PALETTE[0];
}
