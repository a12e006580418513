import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { test as base, expect, type Page } from '@playwright/test';
import { configureHostTransport, openDatabase, type Database } from '../data';
import { startNoctavoDev, type RunningHost } from '../testing/noctavoDev';

export { expect };

/** A noctavo-dev of its own for each test, on a fresh application directory. */
export const test = base.extend<{
  /** Folders made in the application directory before the host starts. */
  appDirFolders: string[];
  host: RunningHost;
  openApp: () => Promise<Page>;
  hostDatabase: (connection?: string) => Promise<Database>;
  pageProblems: string[];
}>({
  appDirFolders: [[], { option: true }],

  host: async ({ appDirFolders }, use) => {
    const host = await startNoctavoDev({
      prepare: (appDir) => {
        for (const folder of appDirFolders) mkdirSync(path.join(appDir, folder));
      },
    });
    await use(host);
    await host.stop();
  },

  pageProblems: async ({ page }, use) => {
    const problems: string[] = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    await use(problems);
  },

  openApp: async ({ page, host }, use) => {
    await use(async () => {
      // The printed address sets the session cookie and redirects to the app.
      await page.goto(host.loginUrl);
      return page;
    });
  },

  hostDatabase: async ({ host }, use) => {
    configureHostTransport({ baseUrl: host.baseUrl, token: host.token });
    await use((connection = 'sqlite:noctavo.db') => openDatabase(connection));
  },
});
