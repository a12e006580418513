/** Where a component comes from, in the order the panel shows the groups. */
export const LICENCE_SOURCES = ['npm', 'host', 'fonts'] as const;
export type LicenceSource = (typeof LICENCE_SOURCES)[number];

export const LICENCE_GROUP_NAMES: Record<LicenceSource, string> = {
  npm: 'Библиотеки интерфейса (npm)',
  host: 'Библиотеки ядра (C/C++)',
  fonts: 'Шрифты',
};

export interface LicencePackage {
  source: LicenceSource;
  name: string;
  version: string;
  license: string;
  url?: string;
  texts: number[];
}

export interface LicenceList {
  texts: string[];
  packages: LicencePackage[];
}

export interface LicenceGroup {
  source: LicenceSource;
  packages: LicencePackage[];
}

/** Groups in their fixed order, only those with a package matching `search` in its name or licence. */
export function filterLicences(packages: readonly LicencePackage[], search: string): LicenceGroup[] {
  const needle = search.trim().toLowerCase();
  const matches = (item: LicencePackage) =>
    needle === '' || item.name.toLowerCase().includes(needle) || item.license.toLowerCase().includes(needle);
  return LICENCE_SOURCES.map((source) => ({
    source,
    packages: packages.filter((item) => item.source === source && matches(item)),
  })).filter((group) => group.packages.length > 0);
}

export function packageKey(item: LicencePackage): string {
  return `${item.source}\u0000${item.name}\u0000${item.version}`;
}

/** Addresses in package files often lack their scheme. */
export function absoluteUrl(url: string): string {
  return /^[a-z][a-z0-9+.-]*:/i.test(url) ? url : `https://${url}`;
}

export async function fetchLicenceList(): Promise<LicenceList> {
  const response = await fetch('/licenses.json');
  if (!response.ok) throw new Error(`HTTP ${response.status}`);
  return (await response.json()) as LicenceList;
}
