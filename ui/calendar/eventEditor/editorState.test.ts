import { describe, expect, it } from 'vitest';
import type { CalendarEvent } from '../records';
import {
  eventFieldsOf,
  initialEditorState,
  moveStartDate,
  offeredRepeatChoices,
  repeatChoiceLabels,
  repeatChoiceOf,
  ruleForChoice,
  validateEvent,
  type EventEditorState,
} from './editorState';

// 2025-03-05 is a Wednesday.
const WEDNESDAY = '2025-03-05';

function stored(fields: Partial<CalendarEvent> = {}): CalendarEvent {
  return {
    id: 'e1',
    kind: 'task',
    title: 'Планёрка',
    description: 'текст',
    startDate: WEDNESDAY,
    endDate: WEDNESDAY,
    startTime: '09:30',
    endTime: null,
    color: '#e5484d',
    isDone: false,
    rrule: null,
    createdAt: 0,
    updatedAt: 0,
    deletedAt: null,
    ...fields,
  };
}

function newState(change: Partial<EventEditorState> = {}): EventEditorState {
  return { ...initialEditorState(undefined, {}, WEDNESDAY, false), title: 'Планёрка', ...change };
}

describe('repeat choices', () => {
  it.each([
    [null, 'none', ''],
    ['FREQ=HOURLY', 'none', ''],
    ['FREQ=DAILY', 'daily', ''],
    ['FREQ=DAILY;UNTIL=20250301', 'daily', '2025-03-01'],
    ['FREQ=DAILY;BYDAY=MO', 'custom', ''],
    ['FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR', 'weekdays', ''],
    ['FREQ=WEEKLY;BYDAY=TU,MO,WE,TH,FR', 'custom', ''],
    ['FREQ=WEEKLY;BYDAY=WE', 'weekly', ''],
    ['FREQ=WEEKLY', 'weekly', ''],
    ['FREQ=WEEKLY;BYDAY=TH', 'custom', ''],
    ['FREQ=WEEKLY;INTERVAL=2;BYDAY=WE', 'custom', ''],
    ['FREQ=MONTHLY', 'monthly', ''],
    ['FREQ=MONTHLY;COUNT=3', 'custom', ''],
    ['FREQ=YEARLY', 'yearly', ''],
  ])('%s opens as %s, until "%s"', (rrule, repeat, until) => {
    const state = initialEditorState(stored({ rrule }), { eventId: 'e1' }, WEDNESDAY, false);
    expect([state.repeat, state.until]).toEqual([repeat, until]);
    expect(repeatChoiceOf(rrule, WEDNESDAY).repeat).toBe(repeat);
  });

  it('labels the choices for the start date', () => {
    expect(Object.values(repeatChoiceLabels(WEDNESDAY))).toEqual([
      'Не повторять',
      'Каждый день',
      'По будням (пн–пт)',
      'Каждую неделю (среда)',
      'Каждый месяц (5-го числа)',
      'Каждый год (5 марта)',
      'Особое правило',
    ]);
    expect(repeatChoiceLabels('2026-01-05').yearly).toBe('Каждый год (5 января)');
  });

  it('offers "Особое правило" only to an event that opened with a readable rule', () => {
    const offered = (rrule: string | null) => offeredRepeatChoices(repeatChoiceOf(rrule, WEDNESDAY)).at(-1);
    expect([offered(null), offered('FREQ=HOURLY'), offered('FREQ=DAILY')]).toEqual([
      'yearly',
      'yearly',
      'custom',
    ]);
  });

  it.each<[Partial<EventEditorState>, string | null]>([
    [{ repeat: 'none', until: '2025-06-30' }, null],
    [{ repeat: 'weekdays', until: '2025-06-30' }, 'FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20250630'],
    [{ repeat: 'weekly' }, 'FREQ=WEEKLY;BYDAY=WE'],
    [{ repeat: 'weekly', startDate: '2025-03-06' }, 'FREQ=WEEKLY;BYDAY=TH'],
    [{ repeat: 'monthly' }, 'FREQ=MONTHLY'],
    [{ repeat: 'custom', customRule: undefined }, null],
    [
      {
        repeat: 'custom',
        customRule: { freq: 'WEEKLY', interval: 2, byDay: ['FR'], count: 6, until: '2025-04-01' },
      },
      'FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;COUNT=6',
    ],
    [
      {
        repeat: 'custom',
        until: '2025-05-01',
        customRule: { freq: 'WEEKLY', interval: 2, byDay: ['FR'], count: 6, until: '2025-04-01' },
      },
      'FREQ=WEEKLY;INTERVAL=2;BYDAY=FR;UNTIL=20250501;COUNT=6',
    ],
  ])('%j writes %s', (change, rule) => {
    expect(ruleForChoice(newState(change))).toBe(rule);
  });
});

describe('the working state', () => {
  it('a new event starts all-day from the defaults, 09:00 to 10:00 once timed', () => {
    const state = initialEditorState(
      undefined,
      { defaults: { kind: 'task', startDate: '2025-05-12' } },
      WEDNESDAY,
      false,
    );
    expect(state).toEqual({
      kind: 'task',
      title: '',
      description: '',
      startDate: '2025-05-12',
      endDate: '2025-05-12',
      allDay: true,
      startTime: '09:00',
      endTime: '10:00',
      color: null,
      repeat: 'none',
      customRule: undefined,
      until: '',
      isDone: false,
    });
  });

  it('a stored timed event without an end time keeps having none when saved unchanged', () => {
    const source = stored();
    const state = initialEditorState(source, { eventId: 'e1' }, WEDNESDAY, true);
    expect([state.allDay, state.startTime, state.endTime, state.isDone]).toEqual([false, '09:30', '', true]);
    const { kind, title, description, startDate, endDate, startTime, endTime, color, rrule } = source;
    expect(eventFieldsOf(state)).toEqual({
      kind,
      title,
      description,
      startDate,
      endDate,
      startTime,
      endTime,
      color,
      rrule,
    });
  });

  it('moving the start keeps the length in days; a cleared field changes nothing', () => {
    const threeDays = newState({ startDate: '2025-03-03', endDate: '2025-03-05' });
    expect(moveStartDate(threeDays, '2025-03-10')).toMatchObject({
      startDate: '2025-03-10',
      endDate: '2025-03-12',
    });
    expect(moveStartDate(newState(), '2025-02-27')).toMatchObject({
      startDate: '2025-02-27',
      endDate: '2025-02-27',
    });
    expect(moveStartDate(threeDays, '')).toBe(threeDays);
  });

  it('writes trimmed texts, no times for all-day events and no end time when it is cleared', () => {
    expect(eventFieldsOf(newState({ title: '  Обед ', description: ' \n', allDay: true }))).toMatchObject({
      title: 'Обед',
      description: '',
      startTime: null,
      endTime: null,
    });
    expect(eventFieldsOf(newState({ allDay: false, endTime: '' }))).toMatchObject({
      startTime: '09:00',
      endTime: null,
    });
  });

  it.each<[string, Partial<EventEditorState>, string | null]>([
    ['empty title', { title: '   ' }, 'Добавьте название'],
    ['end before start', { endDate: '2025-03-04' }, 'Окончание раньше начала'],
    [
      'end time before start time on one day',
      { allDay: false, startTime: '10:00', endTime: '09:00' },
      'Время окончания раньше начала',
    ],
    [
      'the same times over two days',
      { allDay: false, startTime: '10:00', endTime: '09:00', endDate: '2025-03-06' },
      null,
    ],
    ['the same times all day', { allDay: true, startTime: '10:00', endTime: '09:00' }, null],
    ['no end time', { allDay: false, startTime: '10:00', endTime: '' }, null],
    [
      'repeat ending before the start',
      { repeat: 'daily', until: '2025-03-04' },
      'Повтор заканчивается раньше начала события',
    ],
    ['an old until without a repeat', { repeat: 'none', until: '2025-03-04' }, null],
    ['the title first', { title: '', endDate: '2025-03-01' }, 'Добавьте название'],
  ])('%s', (_, change, message) => {
    expect(validateEvent(newState(change))).toBe(message);
  });
});
