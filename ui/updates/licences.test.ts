import { describe, expect, it } from 'vitest';
import { absoluteUrl, filterLicences, type LicencePackage } from './licences';

const item = (source: LicencePackage['source'], name: string, license: string): LicencePackage => ({
  source,
  name,
  version: '1.0.0',
  license,
  texts: [],
});

const PACKAGES = [
  item('fonts', 'Virgil', 'OFL-1.1'),
  item('host', 'libsodium', 'ISC'),
  item('host', 'nlohmann-json', 'MIT'),
  item('npm', 'react', 'MIT'),
  item('npm', 'mitt-like', 'ISC'),
  item('npm', 'zustand', '(MIT OR Apache-2.0)'),
];

const shape = (search: string) =>
  filterLicences(PACKAGES, search).map((group) => [group.source, group.packages.map((p) => p.name)]);

describe('filterLicences', () => {
  it('keeps the group order and drops groups without matches', () => {
    expect(shape('')).toEqual([
      ['npm', ['react', 'mitt-like', 'zustand']],
      ['host', ['libsodium', 'nlohmann-json']],
      ['fonts', ['Virgil']],
    ]);
    expect(shape('  MIT ')).toEqual([
      ['npm', ['react', 'mitt-like', 'zustand']],
      ['host', ['nlohmann-json']],
    ]);
    expect(shape('ofl')).toEqual([['fonts', ['Virgil']]]);
    expect(shape('gpl')).toEqual([]);
  });
});

describe('absoluteUrl', () => {
  it.each([
    ['github.com/a/b', 'https://github.com/a/b'],
    ['https://x.org', 'https://x.org'],
    ['http://x.org', 'http://x.org'],
  ])('%s', (given, expected) => {
    expect(absoluteUrl(given)).toBe(expected);
  });
});
