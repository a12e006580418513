/** Major, minor and patch of a version text; a missing part counts as 0, an unreadable one gives null. */
function versionParts(version: string): number[] | null {
  const parts = version.split('.').slice(0, 3);
  const numbers: number[] = [];
  for (let i = 0; i < 3; i++) {
    const part = parts[i];
    if (part === undefined) {
      numbers.push(0);
    } else if (/^\d+$/.test(part)) {
      numbers.push(Number(part));
    } else {
      return null;
    }
  }
  return numbers;
}

/** True when `a` is greater than `b`; equal versions and unreadable parts give false. */
export function isNewerVersion(a: string, b: string): boolean {
  const left = versionParts(a);
  const right = versionParts(b);
  if (!left || !right) return false;
  for (let i = 0; i < 3; i++) {
    const difference = (left[i] ?? 0) - (right[i] ?? 0);
    if (difference !== 0) return difference > 0;
  }
  return false;
}
