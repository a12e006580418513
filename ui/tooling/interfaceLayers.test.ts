import path from 'node:path';
import { ESLint } from 'eslint';
import tseslint from 'typescript-eslint';
import { beforeAll, describe, expect, it } from 'vitest';
import { interfaceLayers } from './interfaceLayers.js';

// A miniature interface with one deliberate fault of each kind beside imports that are allowed.
const FIXTURE = path.join(import.meta.dirname, 'layerFixture');

describe('interface layer rules', () => {
  let problems: Map<string, string[]>;

  beforeAll(async () => {
    const eslint = new ESLint({
      cwd: FIXTURE,
      overrideConfigFile: true,
      overrideConfig: [
        { files: ['**/*.ts'], languageOptions: { parser: tseslint.parser } },
        ...interfaceLayers(FIXTURE),
      ],
    });
    const results = await eslint.lintFiles(['.']);
    problems = new Map(
      results.map((result) => [
        path.relative(FIXTURE, result.filePath),
        result.messages.map((message) => message.ruleId ?? message.message),
      ]),
    );
  }, 30_000);

  it.each([
    ['data/readsFeature.ts', ['import-x/no-restricted-paths']],
    ['shared/readsShell.ts', ['import-x/no-restricted-paths']],
    ['notes/readsShell.ts', ['import-x/no-restricted-paths']],
    ['calendar/readsInsideNotes.ts', ['no-restricted-imports']],
    ['notes/index.ts', ['import-x/no-cycle']],
    ['boards/index.ts', ['import-x/no-cycle']],
  ])('refuses %s', (file, rules) => {
    expect(problems.get(file)).toEqual(rules);
  });

  it.each(['data/index.ts', 'shared/index.ts', 'notes/records.ts', 'calendar/index.ts', 'shell/index.ts'])(
    'accepts the downward imports of %s',
    (file) => {
      expect(problems.get(file)).toEqual([]);
    },
  );
});
