import RELEASE_HISTORY from '../../CHANGELOG.md?raw';

export { RELEASE_HISTORY };

/** The section of `version` in the release history, without its heading; empty when it has none. */
export function releaseNotesFor(version: string, history: string = RELEASE_HISTORY): string {
  const heading = `## [${version}]`;
  const found = history.indexOf(heading);
  if (found < 0) return '';
  const lineEnd = history.indexOf('\n', found);
  if (lineEnd < 0) return '';
  const body = history.slice(lineEnd + 1);
  const next = body.search(/^## \[/m);
  return (next < 0 ? body : body.slice(0, next)).trim();
}
