import { Check, ChevronDown, X } from 'lucide-react';
import { useState, type KeyboardEvent } from 'react';
import { COLOR_PALETTE } from '../../data';
import { DropdownMenu, IconButton, ModalBackdrop, type MenuItem } from '../../shared';
import { formatCalendarDate } from '../calendarDates';
import { bumpCalendar, type EventEditorRequest, type EventKind } from '../calendarStore';
import { createEvent, setOccurrenceDone, updateEvent } from '../eventRepository';
import { KIND_COLORS, eventColor } from '../occurrences';
import type { CalendarEvent } from '../records';
import {
  eventFieldsOf,
  initialEditorState,
  moveStartDate,
  offeredRepeatChoices,
  repeatChoiceLabels,
  validateEvent,
  type EventEditorState,
} from './editorState';
import { confirmDeleteOccurrence, confirmDeleteSeries } from './eventDeletion';
import { EventNotesSection } from './EventNotesSection';
import './eventEditor.css';

const KINDS: readonly { kind: EventKind; label: string }[] = [
  { kind: 'meeting', label: 'Встреча' },
  { kind: 'task', label: 'Задача' },
];

interface EventEditorDialogProps {
  request: EventEditorRequest;
  /** The stored event; undefined for a new one. */
  source: CalendarEvent | undefined;
  loadedDone: boolean;
  today: string;
  onClose: () => void;
}

export function EventEditorDialog({ request, source, loadedDone, today, onClose }: EventEditorDialogProps) {
  const [state, setState] = useState(() => initialEditorState(source, request, today, loadedDone));
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const update = (change: Partial<EventEditorState>) => {
    setState((current) => ({ ...current, ...change }));
  };

  // What the stored event was when the dialog opened decides what a deletion can apply to.
  const occurrenceDate = source && source.rrule !== null ? request.occurrenceDate : undefined;
  const labels = repeatChoiceLabels(state.startDate);

  const save = async () => {
    const problem = validateEvent(state);
    setError(problem);
    // A second press while the first save runs would create the event twice.
    if (problem !== null || saving) return;
    setSaving(true);
    try {
      const fields = eventFieldsOf(state);
      let id = source?.id;
      if (id === undefined) id = await createEvent(fields);
      else await updateEvent(id, fields);
      if (state.kind === 'task' && state.isDone !== loadedDone) {
        await setOccurrenceDone(
          { id, rrule: fields.rrule },
          request.occurrenceDate ?? state.startDate,
          state.isDone,
        );
      }
      bumpCalendar();
      onClose();
    } finally {
      setSaving(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    event.stopPropagation();
    event.preventDefault();
    onClose();
  };

  return (
    <ModalBackdrop onDismiss={onClose}>
      <form
        className="dialog event-editor"
        role="dialog"
        aria-modal="true"
        aria-label={source ? 'Событие' : 'Новое событие'}
        // The dialog's own checks and messages decide; the browser's would stop a save silently.
        noValidate
        onKeyDown={onKeyDown}
        onSubmit={(event) => {
          event.preventDefault();
          void save();
        }}
      >
        <div className="event-editor-top">
          <div className="event-kind-switch" role="radiogroup" aria-label="Вид">
            {KINDS.map(({ kind, label }) => (
              <button
                key={kind}
                type="button"
                role="radio"
                aria-checked={state.kind === kind}
                className="event-kind-option"
                onClick={() => {
                  update({ kind });
                }}
              >
                {label}
              </button>
            ))}
          </div>
          <IconButton label="Закрыть" onClick={onClose}>
            <X size={20} aria-hidden />
          </IconButton>
        </div>

        <div className="event-title-row">
          <span className="event-color-square" style={{ background: eventColor(state) }} aria-hidden />
          <input
            className="event-title-input"
            aria-label="Название"
            placeholder="Добавьте название"
            autoFocus
            value={state.title}
            onChange={(event) => {
              update({ title: event.target.value });
              setError(null);
            }}
          />
        </div>

        {occurrenceDate !== undefined ? (
          <p className="event-series-note">
            Это повторяющееся событие: изменения применятся ко всей серии. Выполненность и удаление можно
            задать только для {formatCalendarDate(occurrenceDate, 'd MMMM')}.
          </p>
        ) : null}

        <div className="event-row">
          <span className="event-row-label">Дата</span>
          <input
            type="date"
            aria-label="Начало"
            value={state.startDate}
            onChange={(event) => {
              setState((current) => moveStartDate(current, event.target.value));
            }}
          />
          <span aria-hidden>—</span>
          <input
            type="date"
            aria-label="Окончание"
            min={state.startDate}
            value={state.endDate}
            onChange={(event) => {
              if (event.target.value !== '') update({ endDate: event.target.value });
            }}
          />
        </div>

        <div className="event-row">
          <span className="event-row-label">Время</span>
          <label className="event-check">
            <input
              type="checkbox"
              checked={state.allDay}
              onChange={(event) => {
                update({ allDay: event.target.checked });
              }}
            />
            Весь день
          </label>
          {state.allDay ? null : (
            <>
              <input
                type="time"
                aria-label="Время начала"
                value={state.startTime}
                onChange={(event) => {
                  // A timed event needs a start; clearing it would make neither all-day nor timed.
                  if (event.target.value !== '') update({ startTime: event.target.value });
                }}
              />
              <span aria-hidden>—</span>
              <input
                type="time"
                aria-label="Время окончания"
                value={state.endTime}
                onChange={(event) => {
                  update({ endTime: event.target.value });
                }}
              />
            </>
          )}
        </div>

        <div className="event-row">
          <span className="event-row-label">Повтор</span>
          <DropdownMenu
            align="start"
            width={260}
            items={offeredRepeatChoices(state).map((choice): MenuItem => ({
              label: labels[choice],
              checked: choice === state.repeat,
              onSelect: () => {
                update({ repeat: choice });
              },
            }))}
            trigger={(open) => (
              <button type="button" className="event-repeat-button" aria-haspopup="menu" onClick={open}>
                {labels[state.repeat]}
                <ChevronDown size={16} aria-hidden />
              </button>
            )}
          />
          {state.repeat === 'none' ? null : (
            <>
              <span>до</span>
              <input
                type="date"
                aria-label="Повторять до"
                min={state.startDate}
                value={state.until}
                onChange={(event) => {
                  update({ until: event.target.value });
                }}
              />
            </>
          )}
        </div>

        <div className="event-row">
          <span className="event-row-label">Цвет</span>
          <div className="event-swatches" role="radiogroup" aria-label="Цвет">
            {[null, ...COLOR_PALETTE].map((color) => (
              <button
                key={color ?? 'default'}
                type="button"
                role="radio"
                aria-checked={state.color === color}
                aria-label={color ?? 'По умолчанию'}
                title={color ?? 'По умолчанию'}
                className="event-swatch"
                style={{ background: color ?? KIND_COLORS[state.kind] }}
                onClick={() => {
                  update({ color });
                }}
              >
                {state.color === color ? <Check size={14} aria-hidden /> : null}
              </button>
            ))}
          </div>
        </div>

        {state.kind === 'task' ? (
          <label className="event-check event-done">
            <input
              type="checkbox"
              checked={state.isDone}
              onChange={(event) => {
                update({ isDone: event.target.checked });
              }}
            />
            {occurrenceDate !== undefined ? 'Выполнено (это повторение)' : 'Выполнено'}
          </label>
        ) : null}

        <textarea
          className="event-description"
          aria-label="Описание"
          placeholder="Описание"
          rows={3}
          value={state.description}
          onChange={(event) => {
            update({ description: event.target.value });
          }}
        />

        {source ? <EventNotesSection event={source} onLeave={onClose} /> : null}

        {error !== null ? (
          <p className="event-editor-error" role="alert">
            {error}
          </p>
        ) : null}

        <div className="dialog-actions event-editor-actions">
          {source ? (
            <div className="event-delete">
              <DeleteControl event={source} occurrenceDate={occurrenceDate} onDeleted={onClose} />
            </div>
          ) : null}
          <button type="button" className="dialog-button" onClick={onClose}>
            Отмена
          </button>
          <button type="submit" className="dialog-button dialog-button-primary" disabled={saving}>
            Сохранить
          </button>
        </div>
      </form>
    </ModalBackdrop>
  );
}

/** One occurrence or the whole series for a repeating event opened from an occurrence; else the event. */
function DeleteControl({
  event,
  occurrenceDate,
  onDeleted,
}: {
  event: CalendarEvent;
  occurrenceDate: string | undefined;
  onDeleted: () => void;
}) {
  const deleteWith = async (confirm: () => Promise<boolean>) => {
    if (await confirm()) onDeleted();
  };
  const deleteSeries = () => void deleteWith(() => confirmDeleteSeries(event));

  if (occurrenceDate === undefined) {
    return (
      <button type="button" className="dialog-button event-delete-button" onClick={deleteSeries}>
        Удалить
      </button>
    );
  }
  return (
    <DropdownMenu
      align="start"
      items={[
        {
          label: 'Только это повторение',
          onSelect: () => void deleteWith(() => confirmDeleteOccurrence(event, occurrenceDate)),
        },
        { label: 'Всю серию', danger: true, onSelect: deleteSeries },
      ]}
      trigger={(open) => (
        <button
          type="button"
          className="dialog-button event-delete-button"
          aria-haspopup="menu"
          onClick={open}
        >
          Удалить
        </button>
      )}
    />
  );
}
