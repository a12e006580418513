import { spawnSync } from 'node:child_process';
import { existsSync, rmSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { APP, AppWindow, Driver, byRole, scratchHome } from './appWindow';

describe('automation is only for a window started with --automation', () => {
  it('a window started without --automation refuses the WebDriver session', async () => {
    const home = scratchHome();
    const driver = await Driver.start(home.env);
    try {
      // A driven window answers within seconds; this one is started, then never lends its view.
      await expect(driver.session([], { timeout: 15_000 })).rejects.toThrow();
      // It did start and made its database: the session was refused, not lost to a crash.
      expect(existsSync(home.dbFile)).toBe(true);
      expect(driver.problems()).toEqual([]);
    } finally {
      await driver.stop();
      rmSync(home.root, { recursive: true, force: true });
    }
  });

  it.each([
    ['unset', undefined],
    ['on every interface', '0.0.0.0:4444'],
    ['on another machine', '192.168.1.10:4444'],
  ])('--automation with the driver channel %s ends the app before it opens a window', (_, address) => {
    const home = scratchHome();
    try {
      const env = { ...home.env };
      delete env.WEBKIT_INSPECTOR_SERVER;
      if (address !== undefined) env.WEBKIT_INSPECTOR_SERVER = address;
      const run = spawnSync(APP, ['--automation'], { env, encoding: 'utf8', timeout: 30_000 });
      expect(run.status).toBe(1);
      expect(run.stderr).toContain('WEBKIT_INSPECTOR_SERVER');
      expect(existsSync(home.dbFile)).toBe(false);
    } finally {
      rmSync(home.root, { recursive: true, force: true });
    }
  });

  it('a driven window keeps its navigation lock and content policy', async () => {
    const app = await AppWindow.open();
    try {
      const start = await app.browser.getUrl();
      await app.browser.setTimeout({ pageLoad: 3_000 });
      // The load never starts, so the driver gives up waiting for it; what matters is below.
      await app.browser.url('file:///etc/hosts').catch(() => undefined);
      expect(await app.browser.getUrl()).toBe(start);
      expect(app.driver.output).toContain('noctavo: refused to navigate to file:///etc/hosts');
      await app.get(byRole('button', 'Меню')).waitForDisplayed();

      // Script the driver runs is not the page's own; what it adds still meets the policy.
      await app.browser.execute(() => {
        const image = document.createElement('img');
        image.src = 'http://127.0.0.1:9/pixel.png';
        document.body.append(image);
      });
      await expect
        .poll(() => app.driver.output.some((line) => /CONSOLE SECURITY ERROR .*127\.0\.0\.1:9/.test(line)))
        .toBe(true);
    } finally {
      await app.close();
    }
  });
});
