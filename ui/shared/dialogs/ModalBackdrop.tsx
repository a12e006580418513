import { useRef, type ReactNode } from 'react';
// Every modal, the shell's and a feature's own, is laid out by these rules.
import '../layers.css';
import './dialogs.css';

/**
 * The dimmed layer behind a modal. Only a press that both starts and ends on the layer itself dismisses:
 * selecting text in a field and releasing the button outside the panel must not throw the entry away.
 */
export function ModalBackdrop({ onDismiss, children }: { onDismiss: () => void; children: ReactNode }) {
  const pressStartedHere = useRef(false);
  return (
    <div
      className="modal-backdrop"
      onMouseDown={(event) => {
        pressStartedHere.current = event.target === event.currentTarget;
      }}
      onClick={(event) => {
        const dismiss = pressStartedHere.current && event.target === event.currentTarget;
        pressStartedHere.current = false;
        if (dismiss) onDismiss();
      }}
    >
      {children}
    </div>
  );
}
