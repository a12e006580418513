import { useEffect, useState } from 'react';
import { todayDate } from '../calendarDates';
import { useCalendarStore, type EventEditorRequest } from '../calendarStore';
import { getEvent, loadEventsInRange } from '../eventRepository';
import { expandOccurrences } from '../occurrences';
import type { CalendarEvent } from '../records';
import { EventEditorDialog } from './EventEditorDialog';

/** Each request object gets its own dialog, even one equal in content to the one before. */
const requestSerials = new WeakMap<EventEditorRequest, number>();
let lastSerial = 0;

function serialOf(request: EventEditorRequest): number {
  let serial = requestSerials.get(request);
  if (serial === undefined) {
    serial = ++lastSerial;
    requestSerials.set(request, serial);
  }
  return serial;
}

/** Mounted once in the frame: shows the editor while the calendar store holds a request. */
export function EventEditorHost() {
  const request = useCalendarStore((state) => state.editor);
  if (!request) return null;
  return <EventEditor key={serialOf(request)} request={request} />;
}

interface EditedEvent {
  event: CalendarEvent;
  isDone: boolean;
}

/**
 * The stored event and the done state the dialog shows. A repeating event's done state is that of
 * the occurrence it was opened from; opened as a whole, that of its first date, where a change of
 * the tick box is written.
 */
async function loadEditedEvent(eventId: string, occurrenceDate: string | undefined) {
  const event = await getEvent(eventId);
  if (!event) return undefined;
  if (event.rrule === null) return { event, isDone: event.isDone };
  const date = occurrenceDate ?? event.startDate;
  const { events, exceptions } = await loadEventsInRange(date, date);
  const occurrence = expandOccurrences(
    events.filter((candidate) => candidate.id === eventId),
    exceptions,
    date,
    date,
  ).find((found) => found.key === `${eventId}:${date}`);
  return { event, isDone: occurrence?.isDone ?? false };
}

function EventEditor({ request }: { request: EventEditorRequest }) {
  const { eventId, occurrenceDate } = request;
  const [edited, setEdited] = useState<EditedEvent>();

  useEffect(() => {
    if (eventId === undefined) return;
    let isCurrent = true;
    void loadEditedEvent(eventId, occurrenceDate).then((found) => {
      if (!isCurrent) return;
      // Deleted elsewhere before the dialog could show it: the request goes quietly.
      if (found) setEdited(found);
      else closeRequest(request);
    });
    return () => {
      isCurrent = false;
    };
  }, [eventId, occurrenceDate, request]);

  const close = () => {
    closeRequest(request);
  };
  if (eventId === undefined) {
    return (
      <EventEditorDialog
        request={request}
        source={undefined}
        loadedDone={false}
        today={todayDate()}
        onClose={close}
      />
    );
  }
  if (!edited) return null;
  return (
    <EventEditorDialog
      request={request}
      source={edited.event}
      loadedDone={edited.isDone}
      today={todayDate()}
      onClose={close}
    />
  );
}

/** A request replaced meanwhile by another one is not closed on its behalf. */
function closeRequest(request: EventEditorRequest) {
  const store = useCalendarStore.getState();
  if (store.editor === request) store.closeEditor();
}
