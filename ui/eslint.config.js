import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';
import { INTERFACE_FILES, interfaceLayers } from './tooling/interfaceLayers.js';

const FOCUSED_TEST = {
  selector: "MemberExpression[property.name='only'][object.name=/^(it|test|describe)$/]",
  message: 'A focused test would silently skip the rest of the suite.',
};
const FOCUSED_DESCRIBE = {
  selector: "MemberExpression[property.name='only'][object.property.name='describe']",
  message: 'A focused test would silently skip the rest of the suite.',
};

export default tseslint.config(
  { ignores: ['dist', 'node_modules', 'test-results', 'playwright-report', 'tooling/layerFixture'] },
  js.configs.recommended,
  ...tseslint.configs.strictTypeChecked,
  {
    languageOptions: {
      parserOptions: {
        project: ['./tsconfig.app.json', './tsconfig.node.json', './tsconfig.bench.json'],
        tsconfigRootDir: import.meta.dirname,
      },
    },
  },
  {
    files: ['**/*.{ts,tsx}'],
    ignores: ['e2e/**/*.ts'],
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      'react-hooks/exhaustive-deps': 'error',
    },
  },
  {
    files: ['**/*.{ts,tsx}'],
    rules: {
      'no-console': ['error', { allow: ['error', 'warn'] }],
      'no-restricted-syntax': ['error', FOCUSED_TEST, FOCUSED_DESCRIBE],
      '@typescript-eslint/restrict-template-expressions': ['error', { allowNumber: true }],
    },
  },
  ...interfaceLayers(import.meta.dirname),
  {
    // The editor's code loads after the start page's first frame (notes/editor/LazyNoteEditor.tsx);
    // a single import of it from anywhere else would put it back into the start's script.
    files: INTERFACE_FILES,
    ignores: ['notes/editor/**'],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              group: [
                '@tiptap/*',
                'prosemirror-*',
                'markdown-it',
                'markdown-it/*',
                'linkifyjs',
                '**/editor/*',
              ],
              message:
                'Use the note editor through the notes feature: its code is loaded after the first frame.',
            },
          ],
        },
      ],
    },
  },
  {
    files: INTERFACE_FILES,
    languageOptions: { globals: globals.browser },
  },
  {
    files: ['*.config.{js,ts}', 'tooling/**', 'testing/**', 'bench/**', 'e2e/**/*.ts'],
    languageOptions: { globals: globals.node },
  },
  {
    files: ['e2e/harness/*.tsx'],
    languageOptions: { globals: globals.browser },
  },
  {
    files: ['eslint.config.js', 'tooling/*.js'],
    extends: [tseslint.configs.disableTypeChecked],
  },
);
