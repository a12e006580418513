import { pbkdf2 } from 'node:crypto';
import { promisify } from 'node:util';
import type { Page } from '@playwright/test';
import type { Database } from '../../data';
import {
  encryptText,
  importDataKey,
  newDataKeyBytes,
  PBKDF2_ITERATIONS,
  wrapKey,
} from '../../vault/vaultCrypto';
import { expect, test } from '../fixtures';

/*
 * Unlocking the vault in Chromium against the real host with 1,000 credentials: from the press on
 * "Разблокировать" to the decrypted list in the store (the "vault-unlock" user-timing entry: the
 * record read, PBKDF2 with 600,000 iterations, unwrapping, the credential rows read and decrypted),
 * and on to the first cards painted (the grid draws them in batches as it is scrolled). The reference is the same PBKDF2 in Node's native crypto, timed in
 * the same run between the page's rounds; the page's own PBKDF2 alone is timed too, so the share of
 * the rows shows. Frame gaps are the longest time between two animation frames meanwhile.
 */

const CREDENTIALS = Number(process.env.VAULT_BENCH_CREDENTIALS ?? 1000);
const ROUNDS = 5;
const MASTER_PASSWORD = 'мастер-пароль для замеров';
const nodePbkdf2 = promisify(pbkdf2);

function median(values: readonly number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? (sorted[middle] ?? 0) : ((sorted[middle - 1] ?? 0) + (sorted[middle] ?? 0)) / 2;
}

async function seedVault(db: Database) {
  const keyBytes = newDataKeyBytes();
  const record = await wrapKey(MASTER_PASSWORD, keyBytes.slice());
  const key = await importDataKey(keyBytes);
  const now = Date.now();
  await db.execute(
    'INSERT INTO vault (id, salt, iterations, wrapped_key, created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $5)',
    ['main', record.salt, record.iterations, record.wrappedKey, now],
  );
  for (let i = 0; i < CREDENTIALS; i++) {
    const data = JSON.stringify({
      title: i % 3 === 0 ? '' : `Сервис ${String(i)}`,
      login: `user${String(i)}@example.com`,
      password: `Zq4$wE8!rT6y-${String(i)}`,
      fields: [
        {
          id: `url-${String(i)}`,
          kind: 'url',
          label: 'Сайт',
          value: `www.site${String(i)}.example.com/login`,
        },
        { id: `text-${String(i)}`, kind: 'text', label: 'Договор', value: `№ ${String(i * 7)}` },
      ],
      notes: i % 5 === 0 ? 'Коды восстановления: 1111 2222 3333 4444' : '',
    });
    await db.execute('INSERT INTO credentials (id, data, created_at, updated_at) VALUES ($1, $2, $3, $3)', [
      `c${String(i).padStart(5, '0')}`,
      await encryptText(key, data),
      now,
    ]);
  }
}

interface UnlockRound {
  unlockMs: number;
  paintedMs: number;
  gapUntilUnlockedMs: number;
  gapUntilPaintedMs: number;
}

async function unlockOnce(page: Page): Promise<UnlockRound> {
  await expect(page.getByRole('heading', { name: 'Пароли заблокированы' })).toBeVisible();
  await page.getByLabel('Мастер-пароль', { exact: true }).fill(MASTER_PASSWORD);
  await page.evaluate(() => {
    const frames: number[] = [];
    const state = { frames, unlockedAt: 0, pressedAt: 0, running: true };
    (window as unknown as { benchUnlock: typeof state }).benchUnlock = state;
    const tick = (time: number) => {
      frames.push(time);
      if (state.running) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
    new PerformanceObserver((list, observer) => {
      const [entry] = list.getEntriesByName('vault-unlock');
      if (!entry) return;
      state.unlockedAt = entry.startTime + entry.duration;
      observer.disconnect();
    }).observe({ type: 'measure' });
    document.addEventListener(
      'click',
      () => {
        state.pressedAt = performance.now();
      },
      { capture: true, once: true },
    );
  });
  await page.getByRole('button', { name: 'Разблокировать' }).click();
  // Watched from inside the page, once a frame and without layout: a probe from outside would run
  // its own queries on the page's thread and lengthen the very frames being measured.
  return page.evaluate(
    (heading) =>
      new Promise<UnlockRound>((resolve, reject) => {
        const deadline = performance.now() + 60_000;
        const unlocked = () =>
          document.querySelector('h1')?.textContent === heading && document.querySelector('article') !== null;
        const settle = () => {
          if (!unlocked()) {
            if (performance.now() > deadline) reject(new Error('the vault did not open within 60 s'));
            else requestAnimationFrame(settle);
            return;
          }
          // The frame after the one that holds the cards: that one was painted.
          requestAnimationFrame(finish);
        };
        const finish = () => {
          const state = (
            window as unknown as {
              benchUnlock: { frames: number[]; unlockedAt: number; pressedAt: number; running: boolean };
            }
          ).benchUnlock;
          state.running = false;
          const paintedAt = performance.now();
          const gapUntil = (end: number) => {
            let longest = 0;
            let previous = state.pressedAt;
            for (const time of state.frames) {
              if (time < state.pressedAt) continue;
              if (time > end) break;
              longest = Math.max(longest, time - previous);
              previous = time;
            }
            return Math.max(longest, end - previous);
          };
          resolve({
            unlockMs: state.unlockedAt - state.pressedAt,
            paintedMs: paintedAt - state.pressedAt,
            gapUntilUnlockedMs: gapUntil(state.unlockedAt),
            gapUntilPaintedMs: gapUntil(paintedAt),
          });
        };
        settle();
      }),
    `Пароли${String(CREDENTIALS)}`,
  );
}

async function pagePbkdf2(page: Page): Promise<number> {
  return page.evaluate(async (iterations) => {
    const salt = crypto.getRandomValues(new Uint8Array(16));
    const start = performance.now();
    const base = await crypto.subtle.importKey('raw', new TextEncoder().encode('пароль'), 'PBKDF2', false, [
      'deriveBits',
    ]);
    await crypto.subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt, iterations }, base, 256);
    return performance.now() - start;
  }, PBKDF2_ITERATIONS);
}

async function nodeReference(): Promise<number> {
  const start = performance.now();
  await nodePbkdf2('пароль', crypto.getRandomValues(new Uint8Array(16)), PBKDF2_ITERATIONS, 32, 'sha256');
  return performance.now() - start;
}

test('unlocking the vault with 1,000 credentials, next to PBKDF2 in Node', async ({
  openApp,
  hostDatabase,
}) => {
  const page = await openApp();
  await page.setViewportSize({ width: 1280, height: 800 });
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
  await seedVault(await hostDatabase());
  await page.goto(new URL('/#/passwords', page.url()).href);

  const rounds: UnlockRound[] = [];
  const node: number[] = [];
  const inPage: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    node.push(await nodeReference());
    inPage.push(await pagePbkdf2(page));
    rounds.push(await unlockOnce(page));
    await page.getByRole('button', { name: 'Заблокировать' }).click();
  }

  const unlock = median(rounds.map((r) => r.unlockMs));
  const painted = median(rounds.map((r) => r.paintedMs));
  const reference = median(node);
  // The first round also pays for the first drawing of the list in a fresh page.
  const gaps = (of: (round: UnlockRound) => number) =>
    `median ${median(rounds.map(of)).toFixed(0)} ms, first round ${of(rounds[0] as UnlockRound).toFixed(0)} ms, worst ${Math.max(...rounds.map(of)).toFixed(0)} ms`;
  const lines = [
    `vault unlock with ${String(CREDENTIALS)} credentials, median of ${String(ROUNDS)} rounds`,
    `  Node native PBKDF2 (reference)    ${reference.toFixed(0)} ms`,
    `  page PBKDF2 alone                 ${median(inPage).toFixed(0)} ms  (${(median(inPage) / reference).toFixed(2)}×)`,
    `  unlock to decrypted list          ${unlock.toFixed(0)} ms  (${(unlock / reference).toFixed(2)}×)`,
    `  unlock to cards painted           ${painted.toFixed(0)} ms  (${(painted / reference).toFixed(2)}×)`,
    `  longest frame gap until unlocked  ${gaps((r) => r.gapUntilUnlockedMs)}`,
    `  longest frame gap until painted   ${gaps((r) => r.gapUntilPaintedMs)}`,
  ];
  process.stdout.write(`\n${lines.join('\n')}\n`);
});
