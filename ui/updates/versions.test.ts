import { describe, expect, it } from 'vitest';
import { releaseNotesFor } from './releaseNotes';
import { isNewerVersion } from './versions';

describe('isNewerVersion', () => {
  it.each([
    ['0.5.1', '0.5.0', true],
    ['0.5.0', '0.5.0', false],
    ['0.10.0', '0.9.9', true],
    ['0.9.9', '0.10.0', false],
    ['1', '0.9.9', true],
    ['0.6', '0.5.9', true],
    ['0.6.0', '0.6', false],
    ['0.6.0.1', '0.6.0', false],
    ['0.6.x', '0.5.0', false],
    ['0.6.0', 'dev', false],
    ['v0.6.0', '0.5.0', false],
  ])('%s over %s is %s', (a, b, expected) => {
    expect(isNewerVersion(a, b)).toBe(expected);
  });
});

const HISTORY = `# История изменений

Пояснение.

## [Не выпущено]

- черновик

## [0.5.10] — 2026-12-20

- десятое

## [0.5.1] — 2026-12-18

### Исправлено
- первое

## [0.5.0] — 2026-12-16

- начало
`;

describe('releaseNotesFor', () => {
  it.each([
    ['0.5.1', '### Исправлено\n- первое'],
    ['0.5.10', '- десятое'],
    ['0.5.0', '- начало'],
    ['0.4.0', ''],
    ['Не выпущено', '- черновик'],
  ])('%s', (version, notes) => {
    expect(releaseNotesFor(version, HISTORY)).toBe(notes);
  });

  it('finds the running version in the shipped changelog', () => {
    expect(releaseNotesFor('0.5.0')).toContain('### Добавлено');
  });
});
