import { describe, expect, it } from 'vitest';
import { addDays, addMonthsExact, formatDay, parseDay } from './calendarDates';
import { compareOccurrences, expandOccurrences } from './occurrences';
import type { CalendarEvent, EventException, RepeatRule } from './records';
import {
  occurrenceDatesInRange,
  parseRepeatRule,
  repeatCandidates,
  serializeRepeatRule,
  WEEKDAYS,
} from './repeatRules';

function event(fields: Partial<CalendarEvent> & { startDate: string }): CalendarEvent {
  return {
    id: 'e1',
    kind: 'meeting',
    title: 'Событие',
    description: '',
    endDate: fields.startDate,
    startTime: null,
    endTime: null,
    color: null,
    isDone: false,
    rrule: null,
    createdAt: 0,
    updatedAt: 0,
    deletedAt: null,
    ...fields,
  };
}

describe('occurrence dates of a rule', () => {
  // 2025-03-05 is a Wednesday.
  it.each([
    {
      name: 'monthly on the 31st skips the short months',
      start: '2025-01-31',
      rule: 'FREQ=MONTHLY',
      range: ['2025-01-01', '2025-12-31'],
      dates: [
        '2025-01-31',
        '2025-03-31',
        '2025-05-31',
        '2025-07-31',
        '2025-08-31',
        '2025-10-31',
        '2025-12-31',
      ],
    },
    {
      name: 'yearly on 29 February comes back only in leap years',
      start: '2024-02-29',
      rule: 'FREQ=YEARLY',
      range: ['2024-01-01', '2036-12-31'],
      dates: ['2024-02-29', '2028-02-29', '2032-02-29', '2036-02-29'],
    },
    {
      name: 'skipped months do not use up the count',
      start: '2025-01-31',
      rule: 'FREQ=MONTHLY;COUNT=3',
      range: ['2025-01-01', '2026-12-31'],
      dates: ['2025-01-31', '2025-03-31', '2025-05-31'],
    },
    {
      name: 'several weekdays from a Wednesday',
      start: '2025-03-05',
      rule: 'FREQ=WEEKLY;BYDAY=MO,WE,FR',
      range: ['2025-03-01', '2025-03-17'],
      dates: ['2025-03-05', '2025-03-07', '2025-03-10', '2025-03-12', '2025-03-14', '2025-03-17'],
    },
    {
      name: 'every other week skips the whole next week',
      start: '2025-03-05',
      rule: 'FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE,FR',
      range: ['2025-03-01', '2025-03-24'],
      dates: ['2025-03-05', '2025-03-07', '2025-03-17', '2025-03-19', '2025-03-21'],
    },
    {
      name: 'a start outside the weekdays is not an occurrence',
      start: '2025-03-05',
      rule: 'FREQ=WEEKLY;BYDAY=MO',
      range: ['2025-03-01', '2025-03-17'],
      dates: ['2025-03-10', '2025-03-17'],
    },
    {
      name: 'weekdays listed out of order are walked Monday first',
      start: '2025-03-03',
      rule: 'FREQ=WEEKLY;BYDAY=SU,MO',
      range: ['2025-03-01', '2025-03-10'],
      dates: ['2025-03-03', '2025-03-09', '2025-03-10'],
    },
    {
      name: 'until is inclusive',
      start: '2025-03-05',
      rule: 'FREQ=DAILY;UNTIL=20250307',
      range: ['2025-03-01', '2025-03-31'],
      dates: ['2025-03-05', '2025-03-06', '2025-03-07'],
    },
    {
      name: 'until with a time part',
      start: '2025-03-05',
      rule: 'FREQ=WEEKLY;UNTIL=20250319T235959Z',
      range: ['2025-03-01', '2025-03-31'],
      dates: ['2025-03-05', '2025-03-12', '2025-03-19'],
    },
    {
      name: 'count numbers the series from its first date, not from the range',
      start: '2025-03-01',
      rule: 'FREQ=DAILY;COUNT=3',
      range: ['2025-03-02', '2025-03-10'],
      dates: ['2025-03-02', '2025-03-03'],
    },
    {
      name: 'a three-day weekly event is kept from its second day on',
      start: '2025-03-03',
      duration: 2,
      rule: 'FREQ=WEEKLY',
      range: ['2025-03-11', '2025-03-17'],
      dates: ['2025-03-10', '2025-03-17'],
    },
    {
      name: 'an unreadable frequency shows the start date once',
      start: '2025-03-05',
      rule: 'FREQ=HOURLY',
      range: ['2025-03-01', '2025-03-31'],
      dates: ['2025-03-05'],
    },
    {
      name: 'an unreadable rule is outside a range that misses its days',
      start: '2025-03-05',
      duration: 1,
      rule: 'FREQ=HOURLY',
      range: ['2025-03-07', '2025-03-31'],
      dates: [],
    },
    {
      name: 'an interval of 0 is an interval of 1',
      start: '2025-03-05',
      rule: 'FREQ=DAILY;INTERVAL=0',
      range: ['2025-03-05', '2025-03-07'],
      dates: ['2025-03-05', '2025-03-06', '2025-03-07'],
    },
    {
      name: 'an interval that is not a number is an interval of 1',
      start: '2025-03-05',
      rule: 'FREQ=DAILY;INTERVAL=two',
      range: ['2025-03-05', '2025-03-07'],
      dates: ['2025-03-05', '2025-03-06', '2025-03-07'],
    },
    {
      name: 'a BYDAY with only ordinals acts as none',
      start: '2025-03-05',
      rule: 'FREQ=WEEKLY;BYDAY=1MO',
      range: ['2025-03-01', '2025-03-19'],
      dates: ['2025-03-05', '2025-03-12', '2025-03-19'],
    },
    {
      name: 'a monthly BYDAY is ignored',
      start: '2025-03-05',
      rule: 'FREQ=MONTHLY;BYDAY=MO',
      range: ['2025-03-01', '2025-05-31'],
      dates: ['2025-03-05', '2025-04-05', '2025-05-05'],
    },
    {
      name: 'a daily BYDAY is ignored',
      start: '2025-03-05',
      rule: 'FREQ=DAILY;BYDAY=MO',
      range: ['2025-03-05', '2025-03-07'],
      dates: ['2025-03-05', '2025-03-06', '2025-03-07'],
    },
    {
      name: 'a count that is not a number and an until that is no date set no limit',
      start: '2025-03-05',
      rule: 'FREQ=YEARLY;COUNT=many;UNTIL=20250230',
      range: ['2025-01-01', '2027-12-31'],
      dates: ['2025-03-05', '2026-03-05', '2027-03-05'],
    },
    {
      name: 'a count of 0 sets no limit rather than hiding the series',
      start: '2025-03-05',
      rule: 'FREQ=DAILY;COUNT=0',
      range: ['2025-03-05', '2025-03-06'],
      dates: ['2025-03-05', '2025-03-06'],
    },
    {
      name: 'a long-running daily series reaches a range years later',
      start: '2020-01-01',
      rule: 'FREQ=DAILY;INTERVAL=3',
      range: ['2025-03-01', '2025-03-08'],
      dates: ['2025-03-02', '2025-03-05', '2025-03-08'],
    },
    {
      name: 'the month walk ends after 12,000 months, so 3200 is never reached',
      start: '2000-02-29',
      rule: 'FREQ=YEARLY;INTERVAL=100',
      range: ['2001-01-01', '9999-12-31'],
      dates: ['2400-02-29', '2800-02-29'],
    },
    {
      name: 'a range beyond the end of the month walk is empty',
      start: '2000-02-29',
      duration: 5,
      rule: 'FREQ=YEARLY;INTERVAL=100',
      range: ['3200-03-01', '3300-12-31'],
      dates: [],
    },
  ])('$name', ({ start, duration = 0, rule, range: [from = '', to = ''], dates }) => {
    expect(occurrenceDatesInRange(start, duration, rule, from, to)).toEqual(dates);
  });

  it('walks the candidates lazily', () => {
    const walk = repeatCandidates('2025-03-31', { freq: 'MONTHLY', interval: 1 });
    expect([walk.next().value, walk.next().value, walk.next().value]).toEqual([
      '2025-03-31',
      '2025-05-31',
      '2025-07-31',
    ]);
  });

  it('adds months exactly, never clamping to the end of the month', () => {
    expect(
      [
        ['2025-01-31', 1],
        ['2025-01-31', 2],
        ['2024-02-29', 12],
        ['2024-02-29', 48],
        ['2025-12-15', 1],
        ['2025-03-31', -1],
        ['2025-03-15', -3],
      ].map(([date, months]) => addMonthsExact(date as string, months as number)),
    ).toEqual([undefined, '2025-03-31', undefined, '2028-02-29', '2026-01-15', undefined, '2024-12-15']);
  });
});

describe('reading and writing rules', () => {
  it.each([
    ['RRULE:FREQ=WEEKLY;BYDAY=MO,TU', { freq: 'WEEKLY', interval: 1, byDay: ['MO', 'TU'] }],
    ['rrule:FREQ=DAILY;INTERVAL=3', { freq: 'DAILY', interval: 3 }],
    ['FREQ=WEEKLY;BYDAY=1MO,mo,-1FR,FR', { freq: 'WEEKLY', interval: 1, byDay: ['FR'] }],
    ['FREQ=WEEKLY;BYDAY=', { freq: 'WEEKLY', interval: 1, byDay: [] }],
    [
      'FREQ=DAILY;UNTIL=20250630T235959Z;COUNT=4',
      { freq: 'DAILY', interval: 1, until: '2025-06-30', count: 4 },
    ],
    ['FREQ=MONTHLY;BYMONTHDAY=5;WKST=SU', { freq: 'MONTHLY', interval: 1 }],
    ['FREQ=DAILY;INTERVAL=2;INTERVAL=5', { freq: 'DAILY', interval: 5 }],
    ['FREQ=daily', undefined],
    ['freq=DAILY', undefined],
    ['INTERVAL=2', undefined],
    ['FREQ=DAILY;FREQ=HOURLY', undefined],
    ['', undefined],
  ])('%s', (text, rule) => {
    expect(parseRepeatRule(text)).toEqual(rule);
  });

  it.each<[RepeatRule, string]>([
    [
      { freq: 'WEEKLY', interval: 1, byDay: ['MO', 'TU', 'WE', 'TH', 'FR'], until: '2025-06-30' },
      'FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20250630',
    ],
    [{ freq: 'MONTHLY', interval: 1 }, 'FREQ=MONTHLY'],
    [{ freq: 'DAILY', interval: 1, count: 0, byDay: [], until: '2025-03-01' }, 'FREQ=DAILY;UNTIL=20250301'],
    [{ freq: 'YEARLY', interval: 3, count: 4 }, 'FREQ=YEARLY;INTERVAL=3;COUNT=4'],
    [{ freq: 'WEEKLY', interval: 2, byDay: ['FR'], count: 6 }, 'FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;COUNT=6'],
  ])('writes %j as %s', (rule, text) => {
    expect(serializeRepeatRule(rule)).toBe(text);
  });

  it('writes an ignored BYDAY back unchanged', () => {
    const rule = parseRepeatRule('FREQ=MONTHLY;BYDAY=MO');
    expect(rule && serializeRepeatRule(rule)).toBe('FREQ=MONTHLY;BYDAY=MO');
  });
});

describe('expanding events', () => {
  it('cancelled dates use up the count, and done flags belong to their date only', () => {
    const daily = event({ startDate: '2025-03-01', rrule: 'FREQ=DAILY;COUNT=5', kind: 'task' });
    const exceptions: EventException[] = [
      { eventId: 'e1', occurrenceDate: '2025-03-02', isCancelled: true, isDone: true },
      { eventId: 'e1', occurrenceDate: '2025-03-04', isCancelled: false, isDone: true },
      // Not a date of the series any more: ignored.
      { eventId: 'e1', occurrenceDate: '2025-03-09', isCancelled: false, isDone: true },
    ];
    const shown = expandOccurrences([daily], exceptions, '2025-03-01', '2025-03-31');
    expect(shown.map(({ key, startDate, endDate, isDone }) => ({ key, startDate, endDate, isDone }))).toEqual(
      [
        { key: 'e1:2025-03-01', startDate: '2025-03-01', endDate: '2025-03-01', isDone: false },
        { key: 'e1:2025-03-03', startDate: '2025-03-03', endDate: '2025-03-03', isDone: false },
        { key: 'e1:2025-03-04', startDate: '2025-03-04', endDate: '2025-03-04', isDone: true },
        { key: 'e1:2025-03-05', startDate: '2025-03-05', endDate: '2025-03-05', isDone: false },
      ],
    );
  });

  it('a one-off event is kept by overlap with its own dates and done flag; its exceptions do not count', () => {
    const oneOff = event({ startDate: '2025-03-01', endDate: '2025-03-03', isDone: true });
    const stale = [{ eventId: 'e1', occurrenceDate: '2025-03-01', isCancelled: true, isDone: false }];
    expect(expandOccurrences([oneOff], stale, '2025-03-03', '2025-03-10')).toMatchObject([
      { key: 'e1:2025-03-01', startDate: '2025-03-01', endDate: '2025-03-03', isDone: true },
    ]);
    expect(expandOccurrences([oneOff], [], '2025-03-04', '2025-03-10')).toEqual([]);
  });

  it('an unreadable rule still counts as repeating for its exceptions', () => {
    const odd = event({ startDate: '2025-03-05', rrule: 'FREQ=HOURLY', kind: 'task', isDone: true });
    const done = [{ eventId: 'e1', occurrenceDate: '2025-03-05', isCancelled: false, isDone: false }];
    expect(expandOccurrences([odd], done, '2025-03-01', '2025-03-31')).toMatchObject([{ isDone: false }]);
  });

  it('keeps the order of the events given, each by date', () => {
    const weekly = event({ id: 'w', startDate: '2025-03-03', rrule: 'FREQ=WEEKLY' });
    const single = event({ id: 's', startDate: '2025-03-01' });
    const keys = expandOccurrences([weekly, single], [], '2025-03-01', '2025-03-12').map((o) => o.key);
    expect(keys).toEqual(['w:2025-03-03', 'w:2025-03-10', 's:2025-03-01']);
  });

  it('a broken stored date shows the event once instead of walking for ever', () => {
    const broken = event({ startDate: '2025-13-01', rrule: 'FREQ=DAILY' });
    expect(expandOccurrences([broken], [], '2025-01-01', '2025-12-31')).toEqual([]);
    expect(occurrenceDatesInRange('2025-03-01', 0, 'FREQ=DAILY', 'soon', '2025-03-02')).toEqual([]);
  });
});

describe('order of occurrences', () => {
  it('sorts by date, longer first, all-day first, start time, then Russian title order', () => {
    const items = [
      event({ id: 'late', startDate: '2025-03-05', startTime: '09:30', title: 'А' }),
      event({ id: 'early', startDate: '2025-03-05', startTime: '08:00', title: 'Я' }),
      event({ id: 'apple', startDate: '2025-03-05', title: 'Яблоко' }),
      event({ id: 'tree', startDate: '2025-03-05', title: 'ёлка' }),
      event({ id: 'melon', startDate: '2025-03-05', title: 'арбуз' }),
      event({ id: 'long', startDate: '2025-03-05', endDate: '2025-03-06', startTime: '23:00', title: 'Я' }),
      event({ id: 'before', startDate: '2025-03-04', startTime: '23:59', title: 'Я' }),
    ];
    const sorted = expandOccurrences(items, [], '2025-03-01', '2025-03-31').sort(compareOccurrences);
    expect(sorted.map((o) => o.event.id)).toEqual([
      'before',
      'long',
      'melon',
      'tree',
      'apple',
      'early',
      'late',
    ]);
  });
});

/** Mulberry32: a small seeded generator, so a failing case can be run again. */
function randomSource(seed: number) {
  let state = seed;
  const next = () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (low: number, high: number) => low + Math.floor(next() * (high - low + 1));
  return { next, int, pick: <T>(items: readonly T[]): T => items[int(0, items.length - 1)] as T };
}

describe('expansion of random rules', () => {
  const FIRST = parseDay('2016-01-01');
  const LAST = parseDay('2027-12-31');

  function randomCase(random: ReturnType<typeof randomSource>) {
    // Late days of the month often enough to meet the short months.
    const start =
      random.next() < 0.3
        ? `${random.int(2016, 2026)}-${String(random.int(1, 12)).padStart(2, '0')}-${random.pick(['29', '30', '31'])}`
        : formatDay(random.int(FIRST, LAST));
    const safeStart = Number.isNaN(parseDay(start)) ? formatDay(random.int(FIRST, LAST)) : start;
    const rule: RepeatRule = {
      freq: random.pick(['DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY']),
      interval: random.int(1, 3),
    };
    if (random.next() < 0.5) rule.byDay = WEEKDAYS.filter(() => random.next() < 0.3);
    if (random.next() < 0.3) rule.count = random.int(1, 40);
    if (random.next() < 0.3) rule.until = addDays(safeStart, random.int(-10, 900));
    const from = formatDay(random.int(parseDay(safeStart) - 60, LAST));
    const to = addDays(from, random.int(0, 400));
    return { start: safeStart, duration: random.pick([0, 0, 1, 2, 9]), rule, from, to };
  }

  /** What the rule yields in from…to, walked plainly from the start with no skipping ahead. */
  function walkedFromStart(start: string, duration: number, rule: RepeatRule, from: string, to: string) {
    const dates: string[] = [];
    let taken = 0;
    for (const date of repeatCandidates(start, rule)) {
      if (date > to || (rule.until && date > rule.until) || (rule.count && taken >= rule.count)) break;
      taken += 1;
      if (addDays(date, duration) >= from) dates.push(date);
    }
    return dates;
  }

  it('a range gives the union of its halves, and exactly the walk from the start', () => {
    const random = randomSource(20250305);
    for (let run = 0; run < 600; run++) {
      const { start, duration, rule, from, to } = randomCase(random);
      const text = serializeRepeatRule(rule);
      const whole = occurrenceDatesInRange(start, duration, text, from, to);
      const middle = addDays(from, random.int(0, daysOf(from, to)));
      const halves = new Set(occurrenceDatesInRange(start, duration, text, from, middle));
      if (middle < to) {
        for (const date of occurrenceDatesInRange(start, duration, text, addDays(middle, 1), to))
          halves.add(date);
      }
      const context = { start, duration, text, from, middle, to };
      expect([...halves].sort(), JSON.stringify(context)).toEqual(whole);
      expect(whole, JSON.stringify(context)).toEqual(walkedFromStart(start, duration, rule, from, to));
    }
  });
});

function daysOf(from: string, to: string): number {
  return parseDay(to) - parseDay(from);
}
