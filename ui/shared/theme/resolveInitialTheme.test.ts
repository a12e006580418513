import { describe, expect, it } from 'vitest';
import indexHtml from '../../index.html?raw';
import { resolveInitialTheme } from './resolveInitialTheme';

type Stored = string | null | Error;

function storageHolding(stored: Stored) {
  return {
    getItem: (key: string) => {
      if (stored instanceof Error) throw stored;
      return key === 'nv-ui' ? stored : null;
    },
  };
}

const inlineScripts = [...indexHtml.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((match) => match[1] ?? '');

/** Runs the head script of index.html against a fake page; gives the data-theme it leaves. */
function runHeadScript(stored: Stored, prefersDark: boolean): string | null {
  const dataset: Record<string, string> = {};
  const matchMedia = (query: string) => ({
    matches: query === '(prefers-color-scheme: dark)' && prefersDark,
  });
  // eslint-disable-next-line @typescript-eslint/no-implied-eval -- the script under test is this text
  const script = new Function('localStorage', 'matchMedia', 'document', inlineScripts[0] ?? '') as (
    ...globals: unknown[]
  ) => void;
  script(storageHolding(stored), matchMedia, { documentElement: { dataset } });
  return dataset.theme ?? null;
}

const state = (value: unknown) => JSON.stringify({ state: value, version: 2 });

const CASES: [string, Stored, boolean, 'light' | 'dark' | null][] = [
  ['nothing stored, dark system', null, true, 'dark'],
  ['nothing stored, light system', null, false, 'light'],
  ['a stored light theme on a dark system', state({ theme: 'light' }), true, 'light'],
  ['a stored dark theme on a light system', state({ theme: 'dark' }), false, 'dark'],
  ['an old "system" theme', state({ theme: 'system' }), true, 'dark'],
  ['an item without state', JSON.stringify({ version: 2 }), true, 'dark'],
  ['a state that is not an object', state('dark'), false, 'light'],
  ['unparsable JSON', '{"state":', true, null],
  ['a JSON null', 'null', true, null],
  ['storage that refuses access', new Error('SecurityError'), true, null],
];

describe('initial theme', () => {
  it('is set by exactly one inline script in the document head', () => {
    expect(inlineScripts).toHaveLength(1);
    expect(indexHtml.indexOf('<script>')).toBeLessThan(indexHtml.indexOf('</head>'));
    expect(indexHtml.indexOf('<script>')).toBeLessThan(indexHtml.indexOf('type="module"'));
  });

  it.each(CASES)(
    'with %s: the function and the head script agree',
    (_case, stored, prefersDark, expected) => {
      expect(resolveInitialTheme(storageHolding(stored), () => prefersDark)).toBe(expected);
      expect(runHeadScript(stored, prefersDark)).toBe(expected);
    },
  );
});
