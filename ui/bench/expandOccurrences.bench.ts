import { performance } from 'node:perf_hooks';
import { RRule } from 'rrule';
import { expect, it } from 'vitest';
// The expansion modules themselves: the feature's index would bring the interface's state along.
import { addDays } from '../calendar/calendarDates';
import { expandOccurrences } from '../calendar/occurrences';
import type { CalendarEvent, EventException } from '../calendar/records';
import { median } from '../testing/sqliteShell';

/*
 * The month grid expands every repeating event over its six weeks on each calendar change. Here 500
 * repeating events with mixed rules, starting up to five years before the grid, with cancelled and
 * done dates, are expanded by the calendar and, in the same run, by the `rrule` package: each rule
 * parsed from its text and its dates between the grid's ends taken, cancelled dates dropped. Both
 * must give the same occurrences before either is timed.
 */

const EVENTS = 500;
const ROUNDS = 41;
/** The reference takes a hundred times longer a run; fewer runs give its median as surely. */
const REFERENCE_ROUNDS = 9;
const WARM_UP = 5;
const GRID_FROM = '2025-02-24';
const GRID_TO = '2025-04-06';

const RULES = [
  'FREQ=DAILY',
  'FREQ=DAILY;INTERVAL=3',
  'FREQ=DAILY;COUNT=400',
  'FREQ=WEEKLY',
  'FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR',
  'FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR',
  'FREQ=WEEKLY;BYDAY=SA,SU;UNTIL=20250320',
  'FREQ=MONTHLY',
  'FREQ=MONTHLY;INTERVAL=2',
  'FREQ=MONTHLY;COUNT=60',
  'FREQ=YEARLY',
  'FREQ=YEARLY;UNTIL=20300101',
];

/** A small seeded generator, so every run expands the same calendar. */
function randomSource(seed: number) {
  let state = seed;
  return (count: number) => {
    state = (Math.imul(state, 1103515245) + 12345) & 0x7fffffff;
    return state % count;
  };
}

function makeCalendar() {
  const random = randomSource(1);
  const events: CalendarEvent[] = [];
  const exceptions: EventException[] = [];
  for (let i = 0; i < EVENTS; i++) {
    const startDate = addDays(GRID_TO, -random(5 * 365));
    const duration = [0, 0, 0, 1, 2][random(5)] ?? 0;
    const id = `e${i}`;
    events.push({
      id,
      kind: i % 2 === 0 ? 'meeting' : 'task',
      title: `Событие ${i}`,
      description: '',
      startDate,
      endDate: addDays(startDate, duration),
      startTime: null,
      endTime: null,
      color: null,
      isDone: false,
      rrule: RULES[i % RULES.length] ?? null,
      createdAt: 0,
      updatedAt: 0,
      deletedAt: null,
    });
    // One row per date, as the table's key allows.
    const first = random(40);
    for (let k = 0; k < 3; k++) {
      exceptions.push({
        eventId: id,
        occurrenceDate: addDays(GRID_FROM, first + k),
        isCancelled: k === 0,
        isDone: k > 0,
      });
    }
  }
  return { events, exceptions };
}

function utcDate(date: string): Date {
  return new Date(`${date}T00:00:00Z`);
}

/** The same expansion through the `rrule` package: start keys of the occurrences, cancelled ones dropped. */
function expandWithRrule(events: readonly CalendarEvent[], exceptions: readonly EventException[]): string[] {
  const cancelled = new Set(
    exceptions.filter((e) => e.isCancelled).map((e) => `${e.eventId}:${e.occurrenceDate}`),
  );
  const keys: string[] = [];
  for (const event of events) {
    const duration = (utcDate(event.endDate).getTime() - utcDate(event.startDate).getTime()) / 86_400_000;
    const options = RRule.parseString(event.rrule ?? '');
    const rule = new RRule({ ...options, dtstart: utcDate(event.startDate) });
    for (const date of rule.between(utcDate(addDays(GRID_FROM, -duration)), utcDate(GRID_TO), true)) {
      const key = `${event.id}:${date.toISOString().slice(0, 10)}`;
      if (!cancelled.has(key)) keys.push(key);
    }
  }
  return keys;
}

function timeRounds(rounds: number, run: () => unknown): number {
  for (let i = 0; i < WARM_UP; i++) run();
  const times: number[] = [];
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    run();
    times.push(performance.now() - start);
  }
  return median(times);
}

it(`expands ${EVENTS} repeating events over a six-week grid`, () => {
  const { events, exceptions } = makeCalendar();
  const ours = expandOccurrences(events, exceptions, GRID_FROM, GRID_TO).map((o) => o.key);
  expect(ours).toEqual(expandWithRrule(events, exceptions));

  const calendarMs = timeRounds(ROUNDS, () => expandOccurrences(events, exceptions, GRID_FROM, GRID_TO));
  const rruleMs = timeRounds(REFERENCE_ROUNDS, () => expandWithRrule(events, exceptions));
  const line = (name: string, ms: number) => `${name.padEnd(22)} ${ms.toFixed(3).padStart(9)} ms`;
  process.stdout.write(
    [
      `${ours.length} occurrences of ${EVENTS} events, ${GRID_FROM} to ${GRID_TO}; medians of ${ROUNDS} and ${REFERENCE_ROUNDS} runs`,
      line('calendar expansion', calendarMs),
      line('rrule package', rruleMs),
      `ratio                  ${(rruleMs / calendarMs).toFixed(0).padStart(9)} × faster`,
    ].join('\n') + '\n',
  );
});
