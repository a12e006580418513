import type { Locator, Page } from '@playwright/test';
import { expect } from './fixtures';

/** Opens the app, lets `seed` write into the database it made, then shows `route` afresh. */
export async function openRoute(
  openApp: () => Promise<Page>,
  route: string,
  seed?: () => Promise<void>,
): Promise<Page> {
  const page = await openApp();
  await page.setViewportSize({ width: 1280, height: 760 });
  // Start-up opens and migrates the database first, which a busy machine can make slow.
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible({ timeout: 20_000 });
  await seed?.();
  await page.goto(new URL(`/#${route}`, page.url()).href);
  await page.reload();
  return page;
}

export function boardTile(page: Page, title: string): Locator {
  return page.getByRole('main').getByRole('link', { name: title, exact: true });
}

export function titleField(page: Page): Locator {
  return page.getByRole('textbox', { name: 'Название доски' });
}

export function column(page: Page, title: string): Locator {
  return page.getByRole('main').getByRole('region', { name: title, exact: true });
}

export function card(page: Page, title: string): Locator {
  return page.getByRole('main').getByRole('button', { name: title, exact: true });
}

export async function answerDialog(page: Page, button: string, text?: string): Promise<void> {
  const dialog = page.getByRole('dialog').last();
  if (text !== undefined) await dialog.getByRole('textbox').fill(text);
  await dialog.getByRole('button', { name: button, exact: true }).click();
}

async function centre(locator: Locator): Promise<{ x: number; y: number }> {
  const box = await locator.boundingBox();
  if (!box) throw new Error('the element is not on screen');
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

/**
 * Presses on `source`, moves past the activation distance, and on to `target` shifted by
 * `offsetY` from its centre; the button is left down.
 */
export async function dragTo(page: Page, source: Locator, target: Locator, offsetY = 0): Promise<void> {
  const from = await centre(source);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + 4, from.y + 8, { steps: 3 });
  const to = await centre(target);
  await page.mouse.move(to.x, to.y + offsetY, { steps: 12 });
  // One more move once the lists have settled, as a hand would make.
  await page.mouse.move(to.x + 1, to.y + offsetY, { steps: 2 });
}

/**
 * The page's errors and console errors, less the console's note of a failed request: the update
 * check, 5 s after start, has no server to reach here. A failed statement of our own still shows,
 * as the page error of the promise it rejects.
 */
export function pageFaults(problems: readonly string[]): string[] {
  return problems.filter((problem) => !problem.startsWith('console error: Failed to load resource'));
}
