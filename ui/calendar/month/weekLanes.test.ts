import { describe, expect, it } from 'vitest';
import type { CalendarEvent, Occurrence } from '../records';
import { fittingLanes, fitWeekLanes, layoutWeekLanes, type PlacedItem } from './weekLanes';

// The week of Monday 2025-03-03 … Sunday 2025-03-09.
const MONDAY = '2025-03-03';

function occurrence(title: string, startDate: string, endDate = startDate, startTime: string | null = null) {
  const event: CalendarEvent = {
    id: title,
    kind: 'meeting',
    title,
    description: '',
    startDate,
    endDate,
    startTime,
    endTime: null,
    color: null,
    isDone: false,
    rrule: null,
    createdAt: 0,
    updatedAt: 0,
    deletedAt: null,
  };
  return { key: `${title}:${startDate}`, event, startDate, endDate, isDone: false } satisfies Occurrence;
}

/** title → [startCol, span, lane, before, after], the order of the result left out. */
function placement(items: readonly PlacedItem[]) {
  return Object.fromEntries(
    items.map((item) => [
      item.occurrence.event.title,
      [item.startCol, item.span, item.lane, item.continuesBefore, item.continuesAfter],
    ]),
  );
}

describe('layoutWeekLanes', () => {
  it.each([
    {
      name: 'cuts an item to the week and says on which sides it goes on',
      occurrences: [
        occurrence('Отпуск', '2025-02-28', '2025-03-04'),
        occurrence('Поездка', '2025-03-07', '2025-03-11'),
        occurrence('Сессия', '2025-02-20', '2025-03-20'),
      ],
      expected: {
        Сессия: [0, 7, 0, true, true],
        Отпуск: [0, 2, 1, true, false],
        Поездка: [4, 3, 1, false, true],
      },
    },
    {
      name: 'leaves out items that end before the Monday or start after the Sunday',
      occurrences: [
        occurrence('Раньше', '2025-02-25', '2025-03-02'),
        occurrence('Позже', '2025-03-10'),
        occurrence('Воскресенье', '2025-03-09'),
      ],
      expected: { Воскресенье: [6, 1, 0, false, false] },
    },
    {
      name: 'puts a long item placed first on the top lane though a shorter one starts earlier',
      occurrences: [
        occurrence('Созвон', '2025-03-03'),
        occurrence('Конференция', '2025-03-04', '2025-03-06'),
      ],
      expected: { Конференция: [1, 3, 0, false, false], Созвон: [0, 1, 0, false, false] },
    },
    {
      name: 'gives each item the lowest free lane, reusing a lane once its columns are free',
      occurrences: [
        occurrence('А', '2025-03-03', '2025-03-05'),
        occurrence('Б', '2025-03-04', '2025-03-06'),
        occurrence('В', '2025-03-06', '2025-03-07'),
        occurrence('Г', '2025-03-04'),
      ],
      expected: {
        А: [0, 3, 0, false, false],
        Б: [1, 3, 1, false, false],
        В: [3, 2, 0, false, false],
        Г: [1, 1, 2, false, false],
      },
    },
  ])('$name', ({ occurrences, expected }) => {
    expect(placement(layoutWeekLanes(occurrences, MONDAY))).toEqual(expected);
  });

  it('stacks the items of one day in the calendar order: all-day, then by time, then by title', () => {
    const placed = layoutWeekLanes(
      [
        occurrence('Обед', '2025-03-05', '2025-03-05', '13:00'),
        occurrence('Ярмарка', '2025-03-05'),
        occurrence('Завтрак', '2025-03-05', '2025-03-05', '08:00'),
        occurrence('Аптека', '2025-03-05'),
      ],
      MONDAY,
    );
    const byLane = [...placed].sort((a, b) => a.lane - b.lane).map((item) => item.occurrence.event.title);
    expect(byLane).toEqual(['Аптека', 'Ярмарка', 'Завтрак', 'Обед']);
  });
});

describe('lanes that fit a row', () => {
  it.each([
    // (H − 30 − 4) / 24, rounded down, at least one.
    [96, 2],
    [105, 2],
    [106, 3],
    [120, 3],
    [129, 3],
    [130, 4],
    [40, 1],
  ])('a row %i px high shows %i lanes', (height, lanes) => {
    expect(fittingLanes(height)).toBe(lanes);
  });

  const fiveOnWednesday = [1, 2, 3, 4, 5].map((n) => occurrence(`Дело ${n}`, '2025-03-05'));

  it.each([
    {
      name: 'five items of one day in three lanes: two shown, three counted',
      occurrences: fiveOnWednesday,
      lanes: 3,
      shown: ['Дело 1', 'Дело 2'],
      hidden: [0, 0, 3, 0, 0, 0, 0],
      overflowLane: 2,
    },
    {
      name: 'items needing exactly the lanes there are: all shown, no note',
      occurrences: fiveOnWednesday.slice(0, 3),
      lanes: 3,
      shown: ['Дело 1', 'Дело 2', 'Дело 3'],
      hidden: [0, 0, 0, 0, 0, 0, 0],
      overflowLane: null,
    },
    {
      name: 'a hidden bar is counted on every day it covers',
      occurrences: [
        occurrence('Сверху', '2025-03-03', '2025-03-09'),
        occurrence('Середина', '2025-03-04', '2025-03-05'),
        occurrence('Снизу', '2025-03-05', '2025-03-07'),
      ],
      lanes: 2,
      shown: ['Сверху'],
      hidden: [0, 1, 2, 1, 1, 0, 0],
      overflowLane: 1,
    },
    {
      name: 'with room for one lane all items of a crowded week go into the note',
      occurrences: fiveOnWednesday.slice(0, 2),
      lanes: 1,
      shown: [],
      hidden: [0, 0, 2, 0, 0, 0, 0],
      overflowLane: 0,
    },
  ])('$name', ({ occurrences, lanes, shown, hidden, overflowLane }) => {
    const fitted = fitWeekLanes(layoutWeekLanes(occurrences, MONDAY), lanes);
    expect(fitted.shown.map((item) => item.occurrence.event.title)).toEqual(shown);
    expect(fitted.hiddenPerDay).toEqual(hidden);
    expect(fitted.overflowLane).toBe(overflowLane);
  });
});
