import { compareNames, normalizeKey } from '../data';
import { russianPlural } from '../shared';
import { hostToUnicode } from './punycode';
import { isWeakPassword } from './strength';

export type FieldKind = 'url' | 'text' | 'secret';

export interface CredentialField {
  id: string;
  kind: FieldKind;
  label: string;
  value: string;
}

/** What is encrypted into a credential's `data`, keys in this order. */
export interface CredentialData {
  title: string;
  login: string;
  password: string;
  fields: CredentialField[];
  notes: string;
}

export interface Credential extends CredentialData {
  id: string;
  tagIds: string[];
  createdAt: number;
  updatedAt: number;
}

export interface FieldKindInfo {
  kind: FieldKind;
  /** The name in the "Добавить поле" menu. */
  name: string;
  defaultLabel: string;
}

export const FIELD_KINDS: readonly FieldKindInfo[] = [
  { kind: 'url', name: 'Ссылка', defaultLabel: 'Сайт' },
  { kind: 'text', name: 'Текст', defaultLabel: 'Поле' },
  { kind: 'secret', name: 'Скрытое поле', defaultLabel: 'Секрет' },
];

export function defaultFieldLabel(kind: FieldKind): string {
  return FIELD_KINDS.find((info) => info.kind === kind)?.defaultLabel ?? '';
}

function isFieldKind(value: unknown): value is FieldKind {
  return value === 'url' || value === 'text' || value === 'secret';
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/**
 * The record in a decrypted JSON text. Missing or mistyped values fall back to their defaults, so a
 * record written by an older or damaged copy still shows instead of breaking the page.
 */
export function parseCredentialData(json: string): CredentialData {
  const parsed: unknown = JSON.parse(json);
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) {
    throw new Error('Запись пароля — не объект');
  }
  const record = parsed as Record<string, unknown>;
  const fields = Array.isArray(record.fields) ? (record.fields as unknown[]) : [];
  return {
    title: text(record.title),
    login: text(record.login),
    password: text(record.password),
    fields: fields.flatMap((field): CredentialField[] => {
      if (typeof field !== 'object' || field === null) return [];
      const { id, kind, label, value } = field as Record<string, unknown>;
      return isFieldKind(kind) ? [{ id: text(id), kind, label: text(label), value: text(value) }] : [];
    }),
    notes: text(record.notes),
  };
}

/** The JSON text that is encrypted, with the keys in the stored order whatever the caller's object. */
export function serializeCredentialData(data: CredentialData): string {
  return JSON.stringify({
    title: data.title,
    login: data.login,
    password: data.password,
    fields: data.fields.map(({ id, kind, label, value }) => ({ id, kind, label, value })),
    notes: data.notes,
  });
}

const SCHEME = /^[a-z][a-z0-9+.-]*:/i;
// "example.com:8080/x" or "localhost:3000": a host and a port, which a scheme test alone mistakes for a scheme.
const HOST_AND_PORT = /^([a-z0-9-]+(?:\.[a-z0-9-]+)+|localhost):\d{1,5}(?:[/?#]|$)/i;

/** A link as typed, made openable: kept when it starts with a scheme, else read as an https address. */
export function normalizeUrl(link: string): string {
  const trimmed = link.trim();
  if (SCHEME.test(trimmed) && !HOST_AND_PORT.test(trimmed)) return trimmed;
  return `https://${trimmed}`;
}

/** The host name of a link without a leading "www.", in Unicode where safe, or null when it has none. */
export function hostOf(link: string): string | null {
  let host: string;
  try {
    host = new URL(normalizeUrl(link)).hostname;
  } catch {
    return null;
  }
  const bare = host.startsWith('www.') ? host.slice(4) : host;
  return bare === '' ? null : hostToUnicode(bare);
}

/** The first link field with a value, which names the credential and opens its site. */
export function credentialLink(credential: Pick<CredentialData, 'fields'>): CredentialField | undefined {
  return credential.fields.find((field) => field.kind === 'url' && field.value.trim() !== '');
}

export function displayTitle(credential: Pick<CredentialData, 'title' | 'login' | 'fields'>): string {
  const title = credential.title.trim();
  if (title !== '') return title;
  const link = credentialLink(credential);
  const host = link ? hostOf(link.value) : null;
  if (host !== null) return host;
  const login = credential.login.trim();
  return login === '' ? 'Без названия' : login;
}

/** "2 поля: Сайт, Заметка": the fields' labels, less the one shown as the link line, and the note. */
export function fieldSummary(
  credential: Pick<CredentialData, 'fields' | 'notes'>,
  linkFieldId: string | null,
): string | null {
  const labels = credential.fields.filter((field) => field.id !== linkFieldId).map((field) => field.label);
  if (credential.notes.trim() !== '') labels.push('Заметка');
  if (labels.length === 0) return null;
  const count = labels.length;
  return `${String(count)} ${russianPlural(count, ['поле', 'поля', 'полей'])}: ${labels.join(', ')}`;
}

export interface CredentialIssues {
  /** Another credential has exactly the same password. */
  reused: boolean;
  weak: boolean;
}

export function credentialIssues(items: readonly Credential[]): Map<string, CredentialIssues> {
  const uses = new Map<string, number>();
  for (const item of items) uses.set(item.password, (uses.get(item.password) ?? 0) + 1);
  return new Map(
    items.map((item) => [
      item.id,
      { reused: (uses.get(item.password) ?? 0) > 1, weak: isWeakPassword(item.password) },
    ]),
  );
}

export function hasIssue(issues: CredentialIssues | undefined): boolean {
  return issues !== undefined && (issues.reused || issues.weak);
}

/** What the search looks in: never the password or a hidden field. */
export function credentialSearchText(credential: Credential): string {
  const visibleValues = credential.fields
    .filter((field) => field.kind === 'url' || field.kind === 'text')
    .map((field) => field.value);
  return normalizeKey(
    [displayTitle(credential), credential.title, credential.login, credential.notes, ...visibleValues].join(
      ' ',
    ),
  );
}

export interface CredentialFilter {
  query: string;
  tagIds: readonly string[];
  problemsOnly: boolean;
}

/** The credentials the page shows, in name order. */
export function listCredentialsShown(
  items: readonly Credential[],
  issues: ReadonlyMap<string, CredentialIssues>,
  filter: CredentialFilter,
): Credential[] {
  const query = normalizeKey(filter.query);
  return items
    .filter(
      (item) =>
        filter.tagIds.every((id) => item.tagIds.includes(id)) &&
        (query === '' || credentialSearchText(item).includes(query)) &&
        (!filter.problemsOnly || hasIssue(issues.get(item.id))),
    )
    .map((item) => ({ item, name: displayTitle(item) }))
    .sort((a, b) => compareNames(a.name, b.name))
    .map(({ item }) => item);
}
