// The interface is built in layers, lowest first: ui/data, the shared pieces, the features, the
// shell. Each layer imports only from the layers below it, and a feature reaches another feature
// only through that feature's index.ts. These lint rules keep it so; the lint step fails otherwise.
import { createNodeResolver, importX } from 'eslint-plugin-import-x';

export const FEATURES = ['notes', 'boards', 'calendar', 'search', 'vault', 'updates'];

const DATA = './data';
const SHARED = './shared';
const SHELL = './shell';
const FEATURE_DIRS = FEATURES.map((name) => `./${name}`);

export const INTERFACE_FILES = [
  'main.tsx',
  'shared/**',
  ...FEATURES.map((name) => `${name}/**`),
  'shell/**',
  'assets/**',
];

const LAYER_ZONES = [
  {
    target: DATA,
    from: [SHARED, ...FEATURE_DIRS, SHELL],
    message: 'ui/data is the bottom layer: it knows no interface piece, no feature and not the shell.',
  },
  {
    target: SHARED,
    from: [...FEATURE_DIRS, SHELL],
    message: 'Shared interface pieces know no feature and not the shell.',
  },
  ...FEATURE_DIRS.map((dir) => ({
    target: dir,
    from: SHELL,
    message: 'Features sit below the shell: the shell composes them, never the other way round.',
  })),
];

/** Lint configuration of the layers for an interface rooted at `basePath`. */
export function interfaceLayers(basePath) {
  return [
    {
      files: ['**/*.{ts,tsx}'],
      plugins: { 'import-x': importX },
      settings: {
        'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx', '.js'] })],
        // Cycles are found by parsing the imported files too, which are TypeScript.
        'import-x/extensions': ['.ts', '.tsx', '.js'],
        'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      },
      rules: {
        'import-x/no-cycle': ['error', { ignoreExternal: true }],
      },
    },
    {
      files: ['data/**', ...INTERFACE_FILES],
      rules: {
        'import-x/no-restricted-paths': ['error', { basePath, zones: LAYER_ZONES }],
      },
    },
    {
      files: INTERFACE_FILES,
      rules: {
        'no-restricted-imports': [
          'error',
          {
            patterns: [
              {
                regex: '/data/.+',
                message: 'Only ui/data talks to the host: import from its index.',
              },
              {
                regex: `^(\\.\\./)+(${FEATURES.join('|')})/.`,
                message: 'Another feature is reached only through its index.ts, its public face.',
              },
            ],
          },
        ],
      },
    },
  ];
}
