import { expect, test } from './fixtures';

interface FirstParse {
  theme: string | null;
  appDrawn: boolean;
  blocked: string[];
}

const stored = (theme: string) => JSON.stringify({ state: { theme }, version: 2 });

const CASES = [
  {
    name: 'a stored dark theme on a light system',
    item: stored('dark'),
    system: 'light',
    theme: 'dark',
    bg: 'rgb(15, 15, 15)',
  },
  {
    name: 'a stored light theme on a dark system',
    item: stored('light'),
    system: 'dark',
    theme: 'light',
    bg: 'rgb(255, 255, 255)',
  },
  {
    name: 'nothing stored on a dark system',
    item: null,
    system: 'dark',
    theme: 'dark',
    bg: 'rgb(15, 15, 15)',
  },
] as const;

test.describe('theme before the first paint', () => {
  for (const { name, item, system, theme, bg } of CASES) {
    test(`with ${name}, the head script sets the theme and the policy admits it`, async ({
      page,
      openApp,
      pageProblems,
    }) => {
      await page.emulateMedia({ colorScheme: system });
      await page.addInitScript((item) => {
        if (item !== null) localStorage.setItem('nv-ui', item);
        const record = { theme: null as string | null, appDrawn: false, blocked: [] as string[] };
        Object.assign(window, { firstParse: record });
        document.addEventListener('securitypolicyviolation', (event) => {
          record.blocked.push(`${event.violatedDirective} ${event.blockedURI}`);
        });
        // The app draws only after the database opens, so at this point only the head script has run.
        document.addEventListener('DOMContentLoaded', () => {
          record.theme = document.documentElement.getAttribute('data-theme');
          record.appDrawn = (document.getElementById('root')?.childElementCount ?? 0) > 0;
        });
      }, item);

      await openApp();
      await expect(page.getByTestId('app-root')).toBeVisible();

      const firstParse = await page.evaluate(
        () => (window as unknown as { firstParse: FirstParse }).firstParse,
      );
      expect(firstParse).toEqual({ theme, appDrawn: false, blocked: [] });
      await expect(page.locator('html')).toHaveAttribute('data-theme', theme);
      await expect(page.locator('body')).toHaveCSS('background-color', bg);
      // A fresh start records the running version as seen, which saves the whole state; the theme it
      // saves must be the one the head script chose, never a different one.
      const after = await page.evaluate(() => localStorage.getItem('nv-ui'));
      const storedTheme =
        after === null ? null : (JSON.parse(after) as { state: { theme?: string } }).state.theme;
      expect(storedTheme ?? (item === null ? theme : null), 'loading keeps the theme').toBe(theme);
      expect(pageProblems).toEqual([]);
    });
  }
});
