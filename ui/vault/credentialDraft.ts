import { newId } from '../data';
import {
  defaultFieldLabel,
  type Credential,
  type CredentialData,
  type CredentialField,
  type FieldKind,
} from './credentials';

/** What the credential editor holds while open. */
export interface CredentialDraft {
  title: string;
  login: string;
  password: string;
  fields: CredentialField[];
  notes: string;
  tagIds: string[];
}

export function newField(kind: FieldKind): CredentialField {
  return { id: newId(), kind, label: defaultFieldLabel(kind), value: '' };
}

/** An existing credential as it is, or for a new one empty but for one link field. */
export function initialDraft(credential: Credential | null): CredentialDraft {
  if (!credential) {
    return { title: '', login: '', password: '', fields: [newField('url')], notes: '', tagIds: [] };
  }
  const { title, login, password, fields, notes, tagIds } = credential;
  return {
    title,
    login,
    password,
    fields: fields.map((field) => ({ ...field })),
    notes,
    tagIds: [...tagIds],
  };
}

export function isDraftChanged(draft: CredentialDraft, initial: CredentialDraft): boolean {
  return JSON.stringify(draft) !== JSON.stringify(initial);
}

export const REQUIRED_MISSING = 'Логин и пароль обязательны';

/**
 * The record to store, or the message that stops saving. Texts are trimmed but the password; a field
 * with a blank value is dropped, and an emptied label gets its kind's default back.
 */
export function draftToData(draft: CredentialDraft): CredentialData | string {
  const login = draft.login.trim();
  if (login === '' || draft.password === '') return REQUIRED_MISSING;
  return {
    title: draft.title.trim(),
    login,
    password: draft.password,
    fields: draft.fields
      .filter((field) => field.value.trim() !== '')
      .map((field) => ({ ...field, label: field.label.trim() || defaultFieldLabel(field.kind) })),
    notes: draft.notes.trim(),
  };
}

/** The logins offered while typing one: every other distinct one, in code-unit order. */
export function knownLogins(items: readonly { login: string }[], typed: string): string[] {
  const logins = new Set(items.map((item) => item.login).filter((login) => login !== '' && login !== typed));
  return [...logins].sort();
}
