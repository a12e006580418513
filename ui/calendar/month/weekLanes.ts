import { parseDay } from '../calendarDates';
import { compareOccurrences } from '../occurrences';
import type { Occurrence } from '../records';

/** The strip with the day number at the top of each day cell. */
export const DAY_HEADER_HEIGHT = 30;
/** One row of items; an item itself is two pixels lower, leaving a gap. */
export const LANE_HEIGHT = 24;
export const MIN_ROW_HEIGHT = 96;
/** What a week row counts as before the first one has been measured. */
export const UNMEASURED_ROW_HEIGHT = 120;
/** Room kept free under the last lane, so an item never touches the next row. */
const LANE_AREA_PADDING = 4;

/** One occurrence as drawn in one week row. */
export interface PlacedItem {
  occurrence: Occurrence;
  /** Monday 0 … Sunday 6: the first column it covers in this week. */
  startCol: number;
  span: number;
  /** It began in an earlier week. */
  continuesBefore: boolean;
  /** It goes on into a later week. */
  continuesAfter: boolean;
  /** 0 is the top lane. */
  lane: number;
}

/**
 * The items of the week that starts on `monday`, each in the lowest lane its columns are free in.
 * Wide items are placed first, so a long bar keeps to the top even when a shorter item starts earlier.
 */
export function layoutWeekLanes(occurrences: readonly Occurrence[], monday: string): PlacedItem[] {
  const mondayDay = parseDay(monday);
  const kept: Omit<PlacedItem, 'lane'>[] = [];
  for (const occurrence of [...occurrences].sort(compareOccurrences)) {
    const first = parseDay(occurrence.startDate) - mondayDay;
    const last = parseDay(occurrence.endDate) - mondayDay;
    if (last < 0 || first > 6) continue;
    const startCol = Math.max(0, first);
    kept.push({
      occurrence,
      startCol,
      span: Math.min(6, last) - startCol + 1,
      continuesBefore: first < 0,
      continuesAfter: last > 6,
    });
  }
  // Array sort is stable: items equal in both keys keep the order of the occurrences.
  kept.sort((a, b) => b.span - a.span || a.startCol - b.startCol);

  const taken: boolean[][] = [];
  return kept.map((item) => {
    const columns = Array.from({ length: item.span }, (_, offset) => item.startCol + offset);
    let lane = 0;
    while (columns.some((column) => taken[lane]?.[column])) lane++;
    const laneColumns = (taken[lane] ??= []);
    for (const column of columns) laneColumns[column] = true;
    return { ...item, lane };
  });
}

/** How many lanes a week row of this height can show; always at least one. */
export function fittingLanes(rowHeight: number): number {
  return Math.max(1, Math.floor((rowHeight - DAY_HEADER_HEIGHT - LANE_AREA_PADDING) / LANE_HEIGHT));
}

/** What one week row draws when it has room for `lanes` lanes. */
export interface FittedWeek {
  shown: PlacedItem[];
  /** Per column, the number of its items that are not drawn; all 0 when everything fits. */
  hiddenPerDay: number[];
  /** The lane that holds the "+N ещё" notes, when any day has hidden items. */
  overflowLane: number | null;
}

/**
 * All lanes when they fit; otherwise the last lane that fits is given up to the overflow notes, so
 * a day with hidden items says how many.
 */
export function fitWeekLanes(placed: readonly PlacedItem[], lanes: number): FittedWeek {
  const needed = placed.reduce((most, item) => Math.max(most, item.lane + 1), 0);
  const hiddenPerDay = [0, 0, 0, 0, 0, 0, 0];
  if (needed <= lanes) return { shown: [...placed], hiddenPerDay, overflowLane: null };

  const visibleLanes = lanes - 1;
  const shown: PlacedItem[] = [];
  for (const item of placed) {
    if (item.lane < visibleLanes) {
      shown.push(item);
      continue;
    }
    for (let column = item.startCol; column < item.startCol + item.span; column++) {
      hiddenPerDay[column] = (hiddenPerDay[column] ?? 0) + 1;
    }
  }
  return { shown, hiddenPerDay, overflowLane: visibleLanes };
}
