import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { APP, AppWindow, byRole, inside } from './appWindow';

const OFFERED = '99.0.0';
const card = `//*[@role="dialog" and @aria-labelledby="update-card-title"]`;

/** Offers a newer version whose file is not signed by the build's key; counts the downloads. */
let downloads = 0;
let server: Server;
let manifestUrl = '';

beforeAll(async () => {
  server = createServer((request, response) => {
    const origin = `http://127.0.0.1:${String((server.address() as AddressInfo).port)}`;
    if (request.url === '/latest.json') {
      response.setHeader('Content-Type', 'application/json');
      response.end(
        JSON.stringify({
          version: OFFERED,
          notes: '### Исправлено\n- Заметки сохраняются быстрее',
          pub_date: '2026-12-01T00:00:00Z',
          url: `${origin}/noctavo`,
          signature: Buffer.alloc(64, 7).toString('base64'),
        }),
      );
    } else if (request.url === '/noctavo') {
      downloads++;
      response.end('#!/bin/sh\necho not the app\n');
    } else {
      response.writeHead(404).end();
    }
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  manifestUrl = `http://127.0.0.1:${String((server.address() as AddressInfo).port)}/latest.json`;
});

afterAll(async () => {
  await new Promise<void>((resolve) => {
    server.close(() => {
      resolve();
    });
  });
});

let app: AppWindow | undefined;

afterEach(async () => {
  await app?.close();
});

const digest = (file: string) => createHash('sha256').update(readFileSync(file)).digest('hex');

describe('updates in the real window', () => {
  it('offers a newer version, puts it off and back, and refuses a file the build did not sign', async () => {
    const program = digest(APP);
    app = await AppWindow.open({ NOCTAVO_UPDATE_URL: manifestUrl });
    const window = app;

    // The first check runs five seconds after start, through the host's own HTTP client.
    await window.get(card).waitForDisplayed({ timeout: 20_000 });
    expect(await window.text(inside(card, './/h2'))).toBe(`Доступна версия ${OFFERED}`);
    expect(await window.text(inside(card, './/p'))).toMatch(/^Сейчас установлена \d+\.\d+\.\d+/);
    await window.screenshot('update-card');

    await window.get(inside(card, byRole('button', 'Позже'))).click();
    await window.get(card).waitForDisplayed({ reverse: true });
    const footer = byRole('button', `Доступна ${OFFERED}`);
    await window.get(footer).click();
    await window.get(card).waitForDisplayed();

    await window.get(inside(card, byRole('button', 'Обновить'))).click();
    const refusal = inside(card, '//*[@role="alert"]');
    await window.get(refusal).waitForDisplayed({ timeout: 30_000 });
    expect(await window.text(refusal)).toMatch(
      /^(Повреждён открытый ключ обновлений|Подпись обновления не совпала — файл не от автора приложения или повреждён)$/,
    );
    // The file was fetched and refused: the program stays as it was, and the backup made first is kept.
    expect(downloads).toBeGreaterThan(0);
    expect(digest(APP)).toBe(program);
    const backups = path.join(path.dirname(window.dbFile), 'backups');
    expect(
      existsSync(backups) ? readdirSync(backups).filter((name) => name.endsWith('.db')) : [],
    ).toHaveLength(1);
    // Once refused the offer can be put off again.
    expect(await window.get(inside(card, byRole('button', 'Позже'))).isDisplayed()).toBe(true);
    window.expectNoProblems();
  });
});
