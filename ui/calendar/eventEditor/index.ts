export {
  eventFieldsOf,
  initialEditorState,
  moveStartDate,
  offeredRepeatChoices,
  repeatChoiceLabels,
  repeatChoiceOf,
  ruleForChoice,
  validateEvent,
  type EventEditorState,
  type RepeatChoice,
} from './editorState';
export { confirmDeleteOccurrence, confirmDeleteSeries } from './eventDeletion';
export { EventEditorHost } from './EventEditorHost';
