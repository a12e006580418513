import { describe, expect, it } from 'vitest';
import {
  draftToData,
  initialDraft,
  isDraftChanged,
  knownLogins,
  REQUIRED_MISSING,
  type CredentialDraft,
} from './credentialDraft';

const draft = (over: Partial<CredentialDraft>): CredentialDraft => ({ ...initialDraft(null), ...over });

describe('draftToData', () => {
  it('trims all but the password, drops blank fields and gives emptied labels their default', () => {
    expect(
      draftToData(
        draft({
          title: '  Почта ',
          login: ' me@example.com ',
          password: ' пароль с пробелами ',
          fields: [
            { id: '1', kind: 'url', label: 'Сайт', value: '   ' },
            { id: '2', kind: 'secret', label: '  ', value: ' код ' },
            { id: '3', kind: 'text', label: ' Номер ', value: '42' },
            { id: '4', kind: 'url', label: '', value: 'mail.example.com' },
          ],
          notes: '\n вопрос \n',
        }),
      ),
    ).toEqual({
      title: 'Почта',
      login: 'me@example.com',
      password: ' пароль с пробелами ',
      fields: [
        { id: '2', kind: 'secret', label: 'Секрет', value: ' код ' },
        { id: '3', kind: 'text', label: 'Номер', value: '42' },
        { id: '4', kind: 'url', label: 'Сайт', value: 'mail.example.com' },
      ],
      notes: 'вопрос',
    });
  });

  it.each([
    { what: 'only a password', login: '', password: 'x' },
    { what: 'a blank login', login: '   ', password: 'x' },
    { what: 'no password', login: 'me', password: '' },
  ])('refuses $what', ({ login, password }) => {
    expect(draftToData(draft({ login, password }))).toBe(REQUIRED_MISSING);
  });

  it('accepts a login and a password alone', () => {
    expect(draftToData(draft({ login: 'me', password: 'x' }))).toMatchObject({
      title: '',
      login: 'me',
      fields: [],
    });
  });
});

describe('the editor state', () => {
  it('starts a new credential with one empty link field labelled "Сайт"', () => {
    const [field, ...others] = initialDraft(null).fields;
    expect(others).toEqual([]);
    expect(field).toMatchObject({ kind: 'url', label: 'Сайт', value: '' });
    expect(field?.id).not.toBe('');
  });

  it('is changed by one keystroke and unchanged when typed back', () => {
    const initial = initialDraft(null);
    expect(isDraftChanged({ ...initial, login: 'm' }, initial)).toBe(true);
    expect(isDraftChanged({ ...initial, login: '' }, initial)).toBe(false);
  });

  it('offers every other distinct login in code-unit order', () => {
    const items = [{ login: 'bob' }, { login: '' }, { login: 'Alice' }, { login: 'bob' }, { login: 'ann' }];
    expect(knownLogins(items, 'ann')).toEqual(['Alice', 'bob']);
  });
});
