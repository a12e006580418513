import { execFile } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const UI_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

function timerBinary(): string {
  return process.env.NOCTAVO_STATEMENT_TIMER ?? path.resolve(UI_DIR, '../build/bin/statement_timer');
}

/**
 * The mean time of one pass over `queries` in the host's own SQLite, in a process of its own with
 * the functions the host registers (host/bench/statement_timer.cpp): the statements the interface
 * sends, without the bridge. One unmeasured pass warms the caches first.
 */
export function timeQueriesInProcess(
  databaseFile: string,
  queries: readonly string[],
  passes = 3,
): Promise<number> {
  return new Promise((resolve, reject) => {
    const child = execFile(
      timerBinary(),
      [databaseFile, String(passes)],
      { encoding: 'utf8' },
      (error, stdout) => {
        if (error) reject(new Error(`statement_timer: ${error.message}`, { cause: error }));
        else resolve(Number(stdout.trim()));
      },
    );
    child.stdin?.end(JSON.stringify(queries));
  });
}
