import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Plugin } from 'vite';

/**
 * Writes "licenses.json" into the build: the npm packages whose code ended up in the bundle, the
 * C/C++ libraries the host links, and fonts shipped as files, each with the licence texts found
 * on this machine. Read by the about panel; the shape is { texts, packages }.
 */

type Source = 'npm' | 'host' | 'fonts';

interface PackageEntry {
  source: Source;
  name: string;
  version: string;
  license: string;
  url?: string;
  texts: number[];
}

const TOOLING_DIR = path.dirname(fileURLToPath(import.meta.url));
const LICENCE_FILE = /^(licen[cs]e|copying|notice|unlicense)([.-].*)?$/i;

/** The host's libraries as Debian packages them; SQLite is built in from its amalgamation. */
const HOST_LIBRARIES: {
  name: string;
  debian: string;
  version?: string;
  license: string;
  url: string;
  extraTexts?: string[];
}[] = [
  {
    name: 'SQLite',
    debian: 'libsqlite3-0',
    version: '3.52.0',
    license: 'blessing',
    url: 'https://sqlite.org',
  },
  {
    name: 'nlohmann-json',
    debian: 'nlohmann-json3-dev',
    license: 'MIT',
    url: 'https://github.com/nlohmann/json',
  },
  { name: 'libcurl', debian: 'libcurl4', license: 'curl', url: 'https://curl.se' },
  { name: 'libsodium', debian: 'libsodium23', license: 'ISC', url: 'https://libsodium.org' },
  {
    name: 'zstd',
    debian: 'libzstd1',
    license: 'BSD-3-Clause OR GPL-2.0-only',
    url: 'https://facebook.github.io/zstd',
  },
  {
    name: 'GTK',
    debian: 'libgtk-3-0',
    license: 'LGPL-2.1-or-later',
    url: 'https://www.gtk.org',
    extraTexts: ['/usr/share/common-licenses/LGPL-2.1'],
  },
  {
    name: 'WebKitGTK',
    debian: 'libwebkit2gtk-4.1-0',
    license: 'LGPL-2.1-or-later AND BSD-2-Clause',
    url: 'https://webkitgtk.org',
    extraTexts: ['/usr/share/common-licenses/LGPL-2.1'],
  },
];

/** Font families that packages ship as files, by the folder their files sit in. */
const FONT_LICENCES: Record<string, string> = {
  Assistant: 'OFL-1.1',
  Cascadia: 'OFL-1.1',
  ComicShanns: 'MIT',
  Excalifont: 'OFL-1.1',
  Liberation: 'OFL-1.1',
  Lilita: 'OFL-1.1',
  Nunito: 'OFL-1.1',
  Virgil: 'OFL-1.1',
  Xiaolai: 'OFL-1.1',
};

class TextTable {
  readonly texts: string[] = [];
  private readonly index = new Map<string, number>();

  add(text: string): number {
    const known = this.index.get(text);
    if (known !== undefined) return known;
    this.texts.push(text);
    this.index.set(text, this.texts.length - 1);
    return this.texts.length - 1;
  }
}

function packageDirOf(moduleId: string): string | null {
  const clean = moduleId.replace(/^\0/, '').split('?')[0] ?? '';
  const marker = '/node_modules/';
  const at = clean.lastIndexOf(marker);
  if (at < 0) return null;
  const rest = clean.slice(at + marker.length).split('/');
  const name = rest[0]?.startsWith('@') ? `${rest[0]}/${rest[1] ?? ''}` : (rest[0] ?? '');
  return clean.slice(0, at + marker.length) + name;
}

function licenceTexts(dir: string): string[] {
  return readdirSync(dir)
    .filter((file) => LICENCE_FILE.test(file))
    .sort()
    .map((file) => readFileSync(path.join(dir, file), 'utf8').trim());
}

interface PackageJson {
  name?: string;
  version?: string;
  license?: string | { type?: string };
  licenses?: { type?: string }[];
  homepage?: string;
  repository?: string | { url?: string };
  author?: string | { name?: string };
}

function licenceOf(json: PackageJson): string {
  if (typeof json.license === 'string') return json.license;
  if (json.license?.type) return json.license.type;
  return json.licenses?.map((entry) => entry.type ?? '').join(' OR ') ?? 'UNKNOWN';
}

function urlOf(json: PackageJson): string | undefined {
  const repository = typeof json.repository === 'string' ? json.repository : json.repository?.url;
  const address = json.homepage ?? repository;
  return address?.replace(/^git\+/, '').replace(/\.git$/, '');
}

function debianVersion(debianPackage: string): string {
  try {
    return execFileSync('dpkg-query', ['-W', '-f', '${Version}', debianPackage], { encoding: 'utf8' });
  } catch {
    return '';
  }
}

function readIfPresent(file: string): string | null {
  return existsSync(file) ? readFileSync(file, 'utf8').trim() : null;
}

export interface BundleView {
  moduleIds: string[];
  /** Paths of the files that emitted assets were made from. */
  assetSources: string[];
}

export function buildLicenceList(bundle: BundleView) {
  const table = new TextTable();
  const packages: PackageEntry[] = [];
  const missing: string[] = [];

  const dirs = new Set(bundle.moduleIds.map(packageDirOf).filter((dir): dir is string => dir !== null));
  // One release installed in two places of node_modules is one component, listed once.
  const listed = new Set<string>();
  for (const dir of [...dirs].sort()) {
    const json = JSON.parse(readFileSync(path.join(dir, 'package.json'), 'utf8')) as PackageJson;
    if (!json.name) continue;
    const release = `${json.name}@${json.version ?? ''}`;
    if (listed.has(release)) continue;
    listed.add(release);
    const texts = licenceTexts(dir);
    if (texts.length === 0) missing.push(release);
    packages.push({
      source: 'npm',
      name: json.name,
      version: json.version ?? '',
      license: licenceOf(json),
      url: urlOf(json),
      texts: texts.map((text) => table.add(text)),
    });
  }

  for (const library of HOST_LIBRARIES) {
    const texts = [`/usr/share/doc/${library.debian}/copyright`, ...(library.extraTexts ?? [])]
      .map(readIfPresent)
      .filter((text): text is string => text !== null);
    if (texts.length === 0) missing.push(library.name);
    packages.push({
      source: 'host',
      name: library.name,
      version: library.version ?? debianVersion(library.debian),
      license: library.license,
      url: library.url,
      texts: texts.map((text) => table.add(text)),
    });
  }

  const families = new Set<string>();
  for (const source of bundle.assetSources) {
    if (!/\.(woff2?|ttf|otf)$/i.test(source)) continue;
    const family = path.basename(path.dirname(source));
    if (families.has(family)) continue;
    families.add(family);
    const license = FONT_LICENCES[family] ?? 'UNKNOWN';
    const ownText = licenceTexts(path.dirname(source));
    // Packages ship font files without their licences: a family's own text is kept beside ours.
    const keptText = readIfPresent(path.join(TOOLING_DIR, `licences/${family}.txt`));
    const texts =
      ownText.length > 0
        ? ownText
        : keptText !== null
          ? [keptText]
          : license === 'OFL-1.1'
            ? [readFileSync(path.join(TOOLING_DIR, 'licences/OFL-1.1.txt'), 'utf8').trim()]
            : [];
    if (texts.length === 0) missing.push(`font ${family}`);
    packages.push({
      source: 'fonts',
      name: family,
      version: packageDirOf(source) ? readPackageVersion(packageDirOf(source) ?? '') : '',
      license,
      texts: texts.map((text) => table.add(text)),
    });
  }

  packages.sort((a, b) => a.source.localeCompare(b.source) || a.name.localeCompare(b.name));
  return { list: { texts: table.texts, packages }, missing };
}

function readPackageVersion(dir: string): string {
  try {
    return (JSON.parse(readFileSync(path.join(dir, 'package.json'), 'utf8')) as PackageJson).version ?? '';
  } catch {
    return '';
  }
}

export function licenceListPlugin(): Plugin {
  return {
    name: 'noctavo-licence-list',
    apply: 'build',
    generateBundle(_options, bundle) {
      const moduleIds: string[] = [];
      const assetSources: string[] = [];
      for (const item of Object.values(bundle)) {
        if (item.type === 'chunk') moduleIds.push(...item.moduleIds);
        else assetSources.push(...item.originalFileNames);
      }
      const { list, missing } = buildLicenceList({ moduleIds, assetSources });
      if (missing.length > 0) {
        this.warn(`no licence text found for: ${missing.join(', ')}`);
      }
      this.emitFile({ type: 'asset', fileName: 'licenses.json', source: JSON.stringify(list) });
    },
  };
}
