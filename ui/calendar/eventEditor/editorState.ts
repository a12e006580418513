import { addDays, formatCalendarDate, parseDay, weekdayOfDay } from '../calendarDates';
import type { EventEditorRequest, EventKind } from '../calendarStore';
import type { CalendarEvent, EventFields, RepeatRule } from '../records';
import { parseRepeatRule, serializeRepeatRule, WEEKDAYS } from '../repeatRules';

export type RepeatChoice = 'none' | 'daily' | 'weekdays' | 'weekly' | 'monthly' | 'yearly' | 'custom';

/** The dialog's fields, filled once when it opens. */
export interface EventEditorState {
  kind: EventKind;
  title: string;
  description: string;
  startDate: string;
  endDate: string;
  allDay: boolean;
  startTime: string;
  /** Empty means no end time. */
  endTime: string;
  color: string | null;
  repeat: RepeatChoice;
  /** The rule the event opened with, when readable: what "Особое правило" keeps. */
  customRule: RepeatRule | undefined;
  /** Empty means no end of the repeat. */
  until: string;
  isDone: boolean;
}

const WORK_WEEK = 'MO,TU,WE,TH,FR';

function weekdayCode(date: string) {
  return WEEKDAYS[weekdayOfDay(parseDay(date))] ?? 'MO';
}

/** The choice that writes the stored rule back as it is; the until date plays no part. */
export function repeatChoiceOf(
  ruleText: string | null,
  startDate: string,
): { repeat: RepeatChoice; customRule: RepeatRule | undefined } {
  const rule = ruleText === null ? undefined : parseRepeatRule(ruleText);
  if (!rule) return { repeat: 'none', customRule: undefined };
  const days = rule.byDay ?? [];
  const plain = rule.interval === 1 && rule.count === undefined;
  const choose = (repeat: RepeatChoice) => ({ repeat, customRule: rule });
  if (!plain) return choose('custom');
  switch (rule.freq) {
    case 'DAILY':
      return choose(days.length === 0 ? 'daily' : 'custom');
    case 'WEEKLY':
      if (days.join(',') === WORK_WEEK) return choose('weekdays');
      return choose(days.length === 0 || days.join(',') === weekdayCode(startDate) ? 'weekly' : 'custom');
    case 'MONTHLY':
      return choose(days.length === 0 ? 'monthly' : 'custom');
    case 'YEARLY':
      return choose(days.length === 0 ? 'yearly' : 'custom');
  }
}

/** The labels of the choices for the current start date. */
export function repeatChoiceLabels(startDate: string): Record<RepeatChoice, string> {
  return {
    none: 'Не повторять',
    daily: 'Каждый день',
    weekdays: 'По будням (пн–пт)',
    weekly: `Каждую неделю (${formatCalendarDate(startDate, 'EEEE')})`,
    monthly: `Каждый месяц (${formatCalendarDate(startDate, 'd')}-го числа)`,
    yearly: `Каждый год (${formatCalendarDate(startDate, 'd MMMM')})`,
    custom: 'Особое правило',
  };
}

/** "Особое правило" is offered only to an event that opened with a readable rule. */
export function offeredRepeatChoices(state: Pick<EventEditorState, 'customRule'>): RepeatChoice[] {
  const choices: RepeatChoice[] = ['none', 'daily', 'weekdays', 'weekly', 'monthly', 'yearly'];
  return state.customRule ? [...choices, 'custom'] : choices;
}

/** The rule text the state writes, or null for no repeat. */
export function ruleForChoice(
  state: Pick<EventEditorState, 'repeat' | 'customRule' | 'startDate' | 'until'>,
): string | null {
  const base = ((): RepeatRule | undefined => {
    switch (state.repeat) {
      case 'none':
        return undefined;
      case 'daily':
        return { freq: 'DAILY', interval: 1 };
      case 'weekdays':
        return { freq: 'WEEKLY', interval: 1, byDay: ['MO', 'TU', 'WE', 'TH', 'FR'] };
      case 'weekly':
        return { freq: 'WEEKLY', interval: 1, byDay: [weekdayCode(state.startDate)] };
      case 'monthly':
        return { freq: 'MONTHLY', interval: 1 };
      case 'yearly':
        return { freq: 'YEARLY', interval: 1 };
      case 'custom':
        return state.customRule && { ...state.customRule, until: undefined };
    }
  })();
  if (!base) return null;
  return serializeRepeatRule(state.until === '' ? base : { ...base, until: state.until });
}

/**
 * The state a dialog opens with. `source` is the stored event; without one, the request's defaults.
 * A timed event stored without an end time opens without one, so that saving an unrelated change
 * does not give it one.
 */
export function initialEditorState(
  source: CalendarEvent | undefined,
  request: EventEditorRequest,
  today: string,
  isDone: boolean,
): EventEditorState {
  const defaults = source ? undefined : request.defaults;
  const startDate = source?.startDate ?? defaults?.startDate ?? today;
  const rrule = source?.rrule ?? null;
  const { repeat, customRule } = repeatChoiceOf(rrule, startDate);
  const timedWithoutEnd = source !== undefined && source.startTime !== null && source.endTime === null;
  return {
    kind: source?.kind ?? defaults?.kind ?? 'meeting',
    title: source?.title ?? '',
    description: source?.description ?? '',
    startDate,
    endDate: source?.endDate ?? defaults?.endDate ?? startDate,
    allDay: source ? source.startTime === null : true,
    startTime: source?.startTime ?? '09:00',
    endTime: timedWithoutEnd ? '' : (source?.endTime ?? '10:00'),
    color: source?.color ?? null,
    repeat,
    customRule,
    until: customRule?.until ?? '',
    isDone,
  };
}

/** A new start keeps the event's length in days; a cleared field changes nothing. */
export function moveStartDate(state: EventEditorState, startDate: string): EventEditorState {
  if (startDate === '' || Number.isNaN(parseDay(startDate))) return state;
  const days = Math.max(0, parseDay(state.endDate) - parseDay(state.startDate));
  return { ...state, startDate, endDate: addDays(startDate, Number.isNaN(days) ? 0 : days) };
}

/** The first problem that stops a save, or null. */
export function validateEvent(state: EventEditorState): string | null {
  if (state.title.trim() === '') return 'Добавьте название';
  if (state.endDate < state.startDate) return 'Окончание раньше начала';
  if (
    !state.allDay &&
    state.startDate === state.endDate &&
    state.endTime !== '' &&
    state.endTime < state.startTime
  ) {
    return 'Время окончания раньше начала';
  }
  if (state.repeat !== 'none' && state.until !== '' && state.until < state.startDate) {
    return 'Повтор заканчивается раньше начала события';
  }
  return null;
}

export function eventFieldsOf(state: EventEditorState): EventFields {
  return {
    kind: state.kind,
    title: state.title.trim(),
    description: state.description.trim(),
    startDate: state.startDate,
    endDate: state.endDate,
    startTime: state.allDay ? null : state.startTime,
    endTime: state.allDay || state.endTime === '' ? null : state.endTime,
    color: state.color,
    rrule: ruleForChoice(state),
  };
}
