import { create } from 'zustand';

export interface ConfirmOptions {
  title: string;
  message?: string;
  /** "OK" when not given. */
  confirmLabel?: string;
  danger?: boolean;
}

export interface PromptOptions {
  title: string;
  placeholder?: string;
  initial?: string;
  /** "Сохранить" when not given. */
  confirmLabel?: string;
  /** Lets an empty entry count as an answer (the empty text) instead of a cancel. */
  allowEmpty?: boolean;
}

export type DialogRequest =
  | {
      kind: 'confirm';
      id: number;
      title: string;
      message: string | undefined;
      confirmLabel: string;
      danger: boolean;
      resolve: (confirmed: boolean) => void;
    }
  | {
      kind: 'prompt';
      id: number;
      title: string;
      placeholder: string | undefined;
      initial: string;
      confirmLabel: string;
      allowEmpty: boolean;
      resolve: (value: string | null) => void;
    };

interface DialogState {
  request: DialogRequest | null;
}

export const useDialogStore = create<DialogState>(() => ({ request: null }));

let lastRequestId = 0;

function show(request: DialogRequest): void {
  // Nothing asks twice at once; should it happen, the older caller gets a cancel rather than a promise
  // that never settles.
  closeDialog(false);
  useDialogStore.setState({ request });
}

/** Resolves true when the user confirms, false for every other way out. */
export function confirmDialog(options: ConfirmOptions): Promise<boolean> {
  return new Promise((resolve) => {
    show({
      kind: 'confirm',
      id: ++lastRequestId,
      title: options.title,
      message: options.message,
      confirmLabel: options.confirmLabel ?? 'OK',
      danger: options.danger ?? false,
      resolve,
    });
  });
}

/** Resolves the trimmed entry, or null when cancelled or when an empty entry is not allowed. */
export function promptDialog(options: PromptOptions): Promise<string | null> {
  return new Promise((resolve) => {
    show({
      kind: 'prompt',
      id: ++lastRequestId,
      title: options.title,
      placeholder: options.placeholder,
      initial: options.initial ?? '',
      confirmLabel: options.confirmLabel ?? 'Сохранить',
      allowEmpty: options.allowEmpty ?? false,
      resolve,
    });
  });
}

/** Clears the request before resolving, so the caller's continuation already sees no dialog. */
export function closeDialog(confirmed: boolean, text = ''): void {
  const { request } = useDialogStore.getState();
  if (!request) return;
  useDialogStore.setState({ request: null });
  if (request.kind === 'confirm') {
    request.resolve(confirmed);
    return;
  }
  const value = text.trim();
  request.resolve(confirmed && (value !== '' || request.allowEmpty) ? value : null);
}
