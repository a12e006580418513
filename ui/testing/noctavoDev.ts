import { spawn, type ChildProcess } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { quietUpdateAddress } from './quietUpdates';

const UI_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');

export function noctavoDevBinary(): string {
  return process.env.NOCTAVO_DEV_BIN ?? path.resolve(UI_DIR, '../build/bin/noctavo-dev');
}

export interface RunningHost {
  /** The printed address; opening it in a browser sets the token cookie. */
  loginUrl: string;
  baseUrl: string;
  token: string;
  appDir: string;
  stop(): Promise<void>;
}

export interface StartOptions {
  /** Called on the fresh application directory before the server starts. */
  prepare?: (appDir: string) => void;
}

function waitForExit(child: ChildProcess): Promise<void> {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) {
      resolve();
    } else {
      child.once('exit', () => {
        resolve();
      });
    }
  });
}

export async function startNoctavoDev(options: StartOptions = {}): Promise<RunningHost> {
  const binary = noctavoDevBinary();
  if (!existsSync(binary)) {
    throw new Error(`noctavo-dev not found at ${binary}: build the host first or set NOCTAVO_DEV_BIN`);
  }
  const appDir = mkdtempSync(path.join(tmpdir(), 'noctavo-app-'));
  options.prepare?.(appDir);
  const token = randomBytes(24).toString('hex');
  // A test that serves its own offers sets the address itself.
  const updateUrl = process.env.NOCTAVO_UPDATE_URL ?? (await quietUpdateAddress());
  const child = spawn(binary, ['--app-dir', appDir, '--port', '0', '--token', token], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, NOCTAVO_UPDATE_URL: updateUrl },
  });

  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
    await waitForExit(child);
    rmSync(appDir, { recursive: true, force: true });
  };

  try {
    const loginUrl = await new Promise<string>((resolve, reject) => {
      const lines = createInterface({ input: child.stdout });
      const timer = setTimeout(() => {
        reject(new Error('noctavo-dev printed no address within 15 s'));
      }, 15_000);
      lines.once('line', (line) => {
        clearTimeout(timer);
        resolve(line.trim());
      });
      child.once('error', reject);
      child.once('exit', (code, signal) => {
        reject(new Error(`noctavo-dev exited before printing its address (${String(code ?? signal)})`));
      });
    });
    const url = new URL(loginUrl);
    if (url.searchParams.get('token') !== token) {
      throw new Error(`unexpected first line from noctavo-dev: ${loginUrl}`);
    }
    return { loginUrl, baseUrl: url.origin, token, appDir, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}
