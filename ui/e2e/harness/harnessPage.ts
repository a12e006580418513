import { test as base, expect, type Page } from '@playwright/test';

export { expect };

/** Opens a view of the component harness and fails the test on any page error or console error. */
export const test = base.extend<{
  openView: (view: string, params?: Record<string, string>) => Promise<Page>;
}>({
  openView: async ({ page }, use) => {
    const problems: string[] = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    await use(async (view, params = {}) => {
      await page.goto(`/?${new URLSearchParams({ view, ...params }).toString()}`);
      return page;
    });
    expect(problems).toEqual([]);
  },
});
