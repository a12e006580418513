import { spawn, type ChildProcess } from 'node:child_process';
import { createInterface } from 'node:readline';
import type { Readable } from 'node:stream';

function exitOf(child: ChildProcess): Promise<void> {
  return new Promise((done) => {
    if (child.exitCode !== null || child.signalCode !== null) done();
    else
      child.once('exit', () => {
        done();
      });
  });
}

/** Ends a process group started detached; resolves when its leader has gone. */
export async function endGroup(child: ChildProcess): Promise<void> {
  if (child.pid !== undefined && child.exitCode === null && child.signalCode === null) {
    try {
      process.kill(-child.pid, 'SIGTERM');
    } catch {
      // The group emptied between the check and the signal.
    }
  }
  await exitOf(child);
}

/** Starts a virtual display of our own and resolves its name, such as ":3". */
export async function startDisplay(): Promise<{ server: ChildProcess; display: string }> {
  // -displayfd: the server picks a free display and writes its number to that descriptor.
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1400x900x24', '-nolisten', 'tcp'], {
    detached: true,
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const output = server.stdio[3] as Readable;
  const display = await new Promise<string>((resolve, reject) => {
    createInterface({ input: output }).once('line', (line) => {
      resolve(`:${line.trim()}`);
    });
    server.once('error', reject);
    server.once('exit', () => {
      reject(new Error('Xvfb exited before naming its display'));
    });
  });
  return { server, display };
}
