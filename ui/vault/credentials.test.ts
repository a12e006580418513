import { describe, expect, it } from 'vitest';
import {
  credentialIssues,
  displayTitle,
  fieldSummary,
  hostOf,
  listCredentialsShown,
  normalizeUrl,
  parseCredentialData,
  type Credential,
  type CredentialField,
} from './credentials';

const url = (value: string): CredentialField => ({ id: value, kind: 'url', label: 'Сайт', value });

describe('links', () => {
  it.each([
    { link: 'www.example.com/login', normalized: 'https://www.example.com/login', host: 'example.com' },
    { link: '  mail.example.org  ', normalized: 'https://mail.example.org', host: 'mail.example.org' },
    {
      link: 'https://WWW.Example.com/a?b#c',
      normalized: 'https://WWW.Example.com/a?b#c',
      host: 'example.com',
    },
    { link: 'ftp://files.example.net', normalized: 'ftp://files.example.net', host: 'files.example.net' },
    { link: 'mailto:me@example.com', normalized: 'mailto:me@example.com', host: null },
    { link: 'tel:+7 495 123-45-67', normalized: 'tel:+7 495 123-45-67', host: null },
    // A host and port look like a scheme to a plain pattern; the host cannot open "example.com:8080".
    { link: 'example.com:8080/admin', normalized: 'https://example.com:8080/admin', host: 'example.com' },
    { link: 'localhost:3000', normalized: 'https://localhost:3000', host: 'localhost' },
    { link: '192.168.0.1:8443', normalized: 'https://192.168.0.1:8443', host: '192.168.0.1' },
    { link: 'www.пример.рф/вход', normalized: 'https://www.пример.рф/вход', host: 'пример.рф' },
    { link: '', normalized: 'https://', host: null },
    { link: 'не ссылка вовсе', normalized: 'https://не ссылка вовсе', host: null },
  ])('$link → $normalized, host $host', ({ link, normalized, host }) => {
    expect(normalizeUrl(link)).toBe(normalized);
    expect(hostOf(link)).toBe(host);
  });
});

describe('displayTitle', () => {
  it.each([
    { what: 'the trimmed title', title: '  Почта ', login: 'me', fields: [url('mail.ru')], shown: 'Почта' },
    {
      what: 'the host of the first filled link',
      title: ' ',
      login: 'me',
      fields: [url(' '), url('www.example.com/x'), url('b.org')],
      shown: 'example.com',
    },
    {
      what: 'the login when the link has no host',
      title: '',
      login: 'me',
      fields: [url('mailto:me@example.com')],
      shown: 'me',
    },
    { what: 'the login alone', title: '', login: 'me@example.com', fields: [], shown: 'me@example.com' },
    { what: '"Без названия" for nothing', title: '', login: '', fields: [], shown: 'Без названия' },
    {
      what: 'not a text field',
      title: '',
      login: '',
      fields: [{ id: 't', kind: 'text', label: 'Поле', value: 'site.com' } as const],
      shown: 'Без названия',
    },
  ])('uses $what', ({ title, login, fields, shown }) => {
    expect(displayTitle({ title, login, fields })).toBe(shown);
  });
});

function credential(id: string, over: Partial<Credential> = {}): Credential {
  return {
    id,
    title: id,
    login: '',
    password: 'x7#Lq9vT!mR2',
    fields: [],
    notes: '',
    tagIds: [],
    createdAt: 0,
    updatedAt: 0,
    ...over,
  };
}

describe('credentialIssues', () => {
  it('marks every holder of a shared password as reused, and levels 0 and 1 as weak', () => {
    const items = [
      credential('a', { password: 'Zq4$wE8!rT6y' }),
      credential('b', { password: 'Zq4$wE8!rT6y' }),
      credential('c', { password: '12345678' }),
      credential('d', { password: 'qwertyui' }),
      credential('e', { password: 'Qwertyui' }),
    ];
    expect(Object.fromEntries(credentialIssues(items))).toEqual({
      a: { reused: true, weak: false },
      b: { reused: true, weak: false },
      c: { reused: false, weak: true },
      d: { reused: false, weak: true },
      e: { reused: false, weak: false },
    });
  });
});

describe('listCredentialsShown', () => {
  const items = [
    credential('b', {
      title: 'Банк',
      password: 'Zq4$wE8!rT6y',
      fields: [
        { id: '1', kind: 'text', label: 'Поле', value: 'Договор 42' },
        { id: '2', kind: 'secret', label: 'Секрет', value: 'кодовое слово' },
      ],
      tagIds: ['money'],
    }),
    credential('a', {
      title: 'аптека',
      login: 'Ivan@Example.com',
      password: '12345678',
      tagIds: ['money', 'home'],
    }),
    credential('c', { title: 'Почта 10', password: 'пароль-словарь', notes: 'Резервные коды в сейфе' }),
    credential('d', { title: 'Почта 9' }),
  ];
  const issues = credentialIssues(items);
  const shown = (query: string, tagIds: string[] = [], problemsOnly = false) =>
    listCredentialsShown(items, issues, { query, tagIds, problemsOnly }).map((item) => item.id);

  it('sorts by shown name, case and digit runs as a reader expects', () => {
    expect(shown('')).toEqual(['a', 'b', 'd', 'c']);
  });

  it.each([
    { query: 'договор', ids: ['b'] },
    { query: '  IVAN@example ', ids: ['a'] },
    { query: 'сейфе', ids: ['c'] },
    { query: 'кодовое', ids: [] },
    { query: 'словарь', ids: [] },
    { query: '12345678', ids: [] },
  ])('searches visible text only: "$query"', ({ query, ids }) => {
    expect(shown(query)).toEqual(ids);
  });

  it('keeps only those with every selected tag, and only problems when asked', () => {
    expect(shown('', ['money'])).toEqual(['a', 'b']);
    expect(shown('', ['money', 'home'])).toEqual(['a']);
    expect(shown('', [], true)).toEqual(['a']);
  });
});

describe('parseCredentialData', () => {
  it('fills defaults and drops what is not a field, so an odd record still shows', () => {
    expect(
      parseCredentialData(
        '{"login":"me","password":7,"fields":[null,{"kind":"url","value":"a.com"},{"kind":"x"}]}',
      ),
    ).toEqual({
      title: '',
      login: 'me',
      password: '',
      fields: [{ id: '', kind: 'url', label: '', value: 'a.com' }],
      notes: '',
    });
  });

  it.each(['[]', 'null', '"text"', '{'])('refuses %s', (json) => {
    expect(() => parseCredentialData(json)).toThrow();
  });
});

describe('fieldSummary', () => {
  const field = (id: string, label: string): CredentialField => ({ id, kind: 'text', label, value: 'x' });
  it.each([
    { fields: [], notes: '', link: null, summary: null },
    { fields: [field('a', 'Сайт')], notes: '', link: 'a', summary: null },
    { fields: [field('a', 'Сайт')], notes: ' вопрос ', link: null, summary: '2 поля: Сайт, Заметка' },
    { fields: [field('a', 'Сайт')], notes: ' вопрос ', link: 'a', summary: '1 поле: Заметка' },
    {
      fields: ['А', 'Б', 'В', 'Г', 'Д'].map((label) => field(label, label)),
      notes: '',
      link: null,
      summary: '5 полей: А, Б, В, Г, Д',
    },
  ])('$summary', ({ fields, notes, link, summary }) => {
    expect(fieldSummary({ fields, notes }, link)).toBe(summary);
  });
});
