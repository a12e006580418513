import { execFile } from 'node:child_process';

/**
 * Runs the sqlite3 shell without blocking the event loop: a blocked loop cannot retire the HTTP
 * client's idle connections, and the next request then writes to one the host has already closed.
 */
export function runShell(args: readonly string[], input = ''): Promise<string> {
  return new Promise((resolve, reject) => {
    const child = execFile(
      'sqlite3',
      args,
      { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 },
      (error, stdout) => {
        if (error) reject(new Error(error.message, { cause: error }));
        else resolve(stdout);
      },
    );
    child.stdin?.end(input);
  });
}

/**
 * The mean time of one pass over `queries` in the sqlite3 command-line shell, the reference for
 * what SQLite alone needs. One unmeasured pass warms the caches; the shell prints whole
 * milliseconds, so several passes are averaged.
 */
export async function timeQueriesInShell(
  databaseFile: string,
  queries: readonly string[],
  passes = 3,
): Promise<number> {
  const warmUp = 1;
  const script = [
    '.output /dev/null',
    // Unmapped, as the host reads its files.
    'PRAGMA mmap_size=0;',
    '.timer on',
    ...Array.from({ length: warmUp + passes }, () => queries).flat(),
  ]
    .map((line) => (line.startsWith('.') ? line : `${line};`))
    .join('\n');
  const output = await runShell(['-bail', databaseFile], script);
  const times = [...output.matchAll(/Run Time: real ([\d.]+)/g)].map((match) => Number(match[1]) * 1000);
  if (times.length !== (warmUp + passes) * queries.length) {
    throw new Error(`the shell timed ${times.length} statements:\n${output}`);
  }
  const measured = times.slice(warmUp * queries.length);
  return measured.reduce((sum, time) => sum + time, 0) / passes;
}

export function median(values: readonly number[]): number {
  const sorted = values.toSorted((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? NaN;
}
