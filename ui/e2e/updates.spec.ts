import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import { mkdirSync, readdirSync } from 'node:fs';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import type { Page } from '@playwright/test';
import { expect, test } from './fixtures';

const SCREENSHOTS = path.resolve(import.meta.dirname, '../../build/screenshots/updates');
const SIX_HOURS = 6 * 60 * 60 * 1000;

/** The update server: a manifest that tests change, and a download that waits until released. */
class UpdateServer {
  offered = '0.5.0';
  private held: ServerResponse[] = [];
  private server: Server = createServer((request: IncomingMessage, response: ServerResponse) => {
    if (request.url === '/latest.json') {
      response.setHeader('Content-Type', 'application/json');
      response.end(
        JSON.stringify({
          version: this.offered,
          notes: '### Исправлено\n- Карточки доски не теряют срок при переносе',
          url: `${this.origin}/noctavo`,
          signature: 'AAAA',
        }),
      );
    } else {
      this.held.push(response);
    }
  });

  get origin() {
    return `http://127.0.0.1:${String((this.server.address() as AddressInfo).port)}`;
  }
  start() {
    return new Promise<void>((resolve) => this.server.listen(0, '127.0.0.1', resolve));
  }
  /** Downloads asked for and not yet answered. */
  get waitingDownloads() {
    return this.held.length;
  }
  releaseDownloads() {
    for (const response of this.held.splice(0)) {
      response.statusCode = 404;
      response.end('gone');
    }
  }
  stop() {
    this.releaseDownloads();
    return new Promise<void>((resolve) =>
      this.server.close(() => {
        resolve();
      }),
    );
  }
}

const updates = new UpdateServer();

test.beforeAll(async () => {
  await updates.start();
  // Every noctavo-dev a test starts reads its manifest address from here.
  process.env.NOCTAVO_UPDATE_URL = `${updates.origin}/latest.json`;
  mkdirSync(SCREENSHOTS, { recursive: true });
});

test.afterAll(async () => {
  delete process.env.NOCTAVO_UPDATE_URL;
  await updates.stop();
});

test.beforeEach(() => {
  updates.offered = '0.5.0';
});

/** Stored interface state before the first paint of the first load only, as a returning user has it. */
async function storeState(page: Page, state: Record<string, unknown>) {
  await page.addInitScript(
    (item) => {
      if (sessionStorage.getItem('seeded') === null) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('nv-ui', item);
      }
    },
    JSON.stringify({ state, version: 2 }),
  );
}

for (const theme of ['light', 'dark'] as const) {
  test.describe(`${theme} theme`, () => {
    test('an offered update: later, kept hidden, offered again by a check, a newer one at once', async ({
      page,
      openApp,
    }) => {
      await storeState(page, { theme, seenVersion: '0.5.0' });
      await page.clock.install();
      updates.offered = '0.6.0';
      await openApp();
      // A first start on a loaded machine (or a sanitizer build of the host) takes a while.
      await expect(page.getByRole('button', { name: 'Проверить обновления' })).toBeVisible({
        timeout: 20_000,
      });
      await page.clock.fastForward(5_000);

      const card = page.getByRole('dialog', { name: 'Доступна версия 0.6.0' });
      await expect(card).toBeVisible();
      await expect(card.getByText('Сейчас установлена 0.5.0')).toBeVisible();
      await expect(card.getByText('Исправлено', { exact: true })).toBeVisible();
      await page.screenshot({ path: path.join(SCREENSHOTS, `update-card-${theme}.png`) });

      await card.getByRole('button', { name: 'Позже' }).click();
      await expect(card).toBeHidden();
      await page.clock.fastForward(SIX_HOURS);
      await expect(page.getByRole('button', { name: 'Доступна 0.6.0' })).toBeEnabled();
      await expect(card).toBeHidden();

      await page.getByRole('button', { name: 'Доступна 0.6.0' }).click();
      await expect(card).toBeVisible();
      await card.getByRole('button', { name: 'Закрыть' }).click();
      await expect(card).toBeHidden();

      updates.offered = '0.6.1';
      await page.clock.fastForward(SIX_HOURS);
      await expect(page.getByRole('dialog', { name: 'Доступна версия 0.6.1' })).toBeVisible();
    });

    test('installing backs up first, cannot be closed, and shows the failure', async ({
      page,
      openApp,
      host,
    }) => {
      await storeState(page, { theme, seenVersion: '0.5.0' });
      await page.clock.install();
      updates.offered = '0.6.0';
      await openApp();
      await page.clock.fastForward(5_000);
      const card = page.getByRole('dialog', { name: 'Доступна версия 0.6.0' });
      await card.getByRole('button', { name: 'Обновить' }).click();

      await expect(card.getByText('Скачиваю… приложение перезапустится само')).toBeVisible();
      await expect(card.getByRole('button', { name: 'Закрыть' })).toHaveCount(0);
      await expect(card.getByRole('button', { name: 'Позже' })).toHaveCount(0);
      await expect(page.getByRole('button', { name: 'Доступна 0.6.0' })).toBeDisabled();
      // The card turns to "downloading" at the click; the backup is written before the download is
      // asked for, so the directory is read once the download has arrived here.
      await expect.poll(() => updates.waitingDownloads).toBe(1);
      const backups = readdirSync(path.join(host.appDir, 'backups'));
      expect(backups).toEqual([
        expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d-\d{3}Z_v0\.5\.0\.db$/),
      ]);

      updates.releaseDownloads();
      await expect(card.getByRole('alert')).toHaveText(/^Не удалось скачать обновление: /);
      await expect(card.getByRole('button', { name: 'Обновить' })).toBeVisible();
    });

    test('release notes once after an update, none on a first start', async ({ page, openApp }) => {
      await storeState(page, { theme, seenVersion: '0.4.2' });
      await openApp();
      const card = page.getByRole('dialog', { name: 'Noctavo 0.5.0' });
      await expect(card.getByText('Что нового в этой версии')).toBeVisible({ timeout: 20_000 });
      await expect(card.getByText('Добавлено', { exact: true })).toBeVisible();
      await page.screenshot({ path: path.join(SCREENSHOTS, `release-notes-${theme}.png`) });
      await card.getByRole('button', { name: 'Понятно' }).click();
      await expect(card).toBeHidden();
      await page.reload();
      await expect(page.getByRole('button', { name: 'Проверить обновления' })).toBeVisible({
        timeout: 20_000,
      });
      await expect(card).toBeHidden();
    });

    test('the licences panel filters by licence and shows a text', async ({ page, openApp }) => {
      await storeState(page, { theme, seenVersion: '0.5.0' });
      await openApp();
      await page.getByRole('button', { name: 'Noctavo 0.5.0' }).click();
      const panel = page.getByRole('dialog', { name: 'Noctavo 0.5.0' });
      const search = panel.getByRole('searchbox', { name: 'Поиск по названию или лицензии' });
      await expect(search).toBeFocused();
      const npm = panel.getByRole('region', { name: 'Библиотеки интерфейса (npm)' });
      const rows = npm.getByTestId('licence-row');
      // The list arrives after the panel opens; counting before that would compare against nothing.
      await expect(rows.first()).toBeVisible();
      const all = await rows.count();
      await expect(panel.getByRole('region', { name: 'Библиотеки ядра (C/C++)' })).toBeVisible();

      await search.fill('mit');
      await expect.poll(() => rows.count()).toBeLessThan(all);
      const mitCount = await rows.count();
      expect(mitCount).toBeGreaterThan(0);
      await expect(npm.getByRole('heading')).toHaveText(`Библиотеки интерфейса (npm) · ${String(mitCount)}`);
      for (const licence of await rows.locator('.licence-expression').allTextContents()) {
        expect(licence.toLowerCase()).toContain('mit');
      }
      await npm.getByRole('button', { name: /^react 19/ }).click();
      await expect(npm.getByTestId('licence-text').first()).toContainText('Permission is hereby granted');
      await page.screenshot({ path: path.join(SCREENSHOTS, `licences-${theme}.png`) });

      await page.keyboard.press('Escape');
      await expect(panel).toBeHidden();
    });
  });
}

test('a first start shows no release notes and counts the running version as seen', async ({
  page,
  openApp,
}) => {
  await openApp();
  await expect(page.getByRole('button', { name: 'Проверить обновления' })).toBeVisible({
    timeout: 20_000,
  });
  await expect
    .poll(() => page.evaluate(() => localStorage.getItem('nv-ui')))
    .toContain('"seenVersion":"0.5.0"');
  await expect(page.getByText('Что нового в этой версии')).toBeHidden();
  await page.reload();
  await expect(page.getByRole('button', { name: 'Проверить обновления' })).toBeVisible({
    timeout: 20_000,
  });
  await expect(page.getByText('Что нового в этой версии')).toBeHidden();
});
