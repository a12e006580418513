import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { closeDialog, type DialogRequest, ModalBackdrop, useDialogStore } from '../../shared';

/** Shows the pending confirm or prompt request; mounted once, after every other overlay. */
export function DialogHost() {
  const request = useDialogStore((state) => state.request);
  if (!request) return null;
  // Keyed by request so a new question never inherits the previous one's typed text.
  return <DialogPanel key={request.id} request={request} />;
}

function DialogPanel({ request }: { request: DialogRequest }) {
  const titleId = useId();
  const inputRef = useRef<HTMLInputElement>(null);
  const initialText = request.kind === 'prompt' ? request.initial : '';
  const [text, setText] = useState(initialText);
  const isPrompt = request.kind === 'prompt';

  useEffect(() => {
    if (!isPrompt) return;
    // Selecting in the same frame as the focus is undone by some engines; the next frame sticks.
    // Keys typed before that frame are the answer already, so they must not be selected away.
    const frame = requestAnimationFrame(() => {
      const input = inputRef.current;
      if (input && input.value === initialText) input.select();
    });
    return () => {
      cancelAnimationFrame(frame);
    };
  }, [isPrompt, initialText]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape') return;
    // The page or editor under the dialog must not also react to this Escape.
    event.stopPropagation();
    event.preventDefault();
    closeDialog(false);
  };

  const danger = request.kind === 'confirm' && request.danger;
  return (
    <ModalBackdrop
      onDismiss={() => {
        closeDialog(false);
      }}
    >
      <form
        className="dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onKeyDown={onKeyDown}
        onSubmit={(event) => {
          event.preventDefault();
          closeDialog(true, text);
        }}
      >
        <h2 id={titleId} className="dialog-title">
          {request.title}
        </h2>
        {request.kind === 'confirm' && request.message ? (
          <p className="dialog-message">{request.message}</p>
        ) : null}
        {request.kind === 'prompt' ? (
          <input
            ref={inputRef}
            className="dialog-input"
            type="text"
            autoFocus
            aria-labelledby={titleId}
            placeholder={request.placeholder}
            value={text}
            onChange={(event) => {
              setText(event.target.value);
            }}
          />
        ) : null}
        <div className="dialog-actions">
          <button
            type="button"
            className="dialog-button"
            onClick={() => {
              closeDialog(false);
            }}
          >
            Отмена
          </button>
          <button
            type="submit"
            className={danger ? 'dialog-button dialog-button-danger' : 'dialog-button dialog-button-primary'}
            autoFocus={!isPrompt}
          >
            {request.confirmLabel}
          </button>
        </div>
      </form>
    </ModalBackdrop>
  );
}
