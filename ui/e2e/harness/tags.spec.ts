import type { Locator } from '@playwright/test';
import { expect, test } from './harnessPage';

async function boxOf(locator: Locator) {
  const box = await locator.boundingBox();
  if (!box) throw new Error('not laid out');
  return box;
}

test.describe('tag pieces in a browser', () => {
  test('chips keep their heights on one line, even when the name is too long', async ({ openView }) => {
    const page = await openView('tags');
    const chips = page.getByTestId('chips').locator('.tag-chip');
    const heights = await chips.evaluateAll((elements) =>
      elements.map((el) => el.getBoundingClientRect().height),
    );
    expect(heights).toEqual([20, 20, 28, 28]);

    const long = page.getByTestId('long-chip').locator('.tag-chip');
    expect((await boxOf(long)).height).toBe(28);
    expect((await boxOf(long)).width).toBeLessThanOrEqual(200);
  });

  test('the picker list (dark) opens under the input, 16rem wide, scrolling past 18rem', async ({
    openView,
  }) => {
    const page = await openView('tags', { theme: 'dark' });
    const input = page.getByRole('combobox');
    await input.click();
    const list = page.getByRole('listbox');
    await expect(list).toBeVisible();

    const rem = await page.evaluate(() => parseFloat(getComputedStyle(document.documentElement).fontSize));
    const inputBox = await boxOf(input);
    const listBox = await boxOf(list);
    expect(listBox.y).toBeGreaterThanOrEqual(inputBox.y + inputBox.height);
    expect(listBox.width).toBeCloseTo(16 * rem, 0);
    expect(listBox.height).toBeCloseTo(18 * rem, 0);
    expect(await list.evaluate((el) => el.scrollHeight > el.clientHeight)).toBe(true);
    await page.keyboard.press('ArrowDown');
    await page.screenshot({ path: test.info().outputPath('tag-picker.png') });

    // A click on an entry lands although the input loses nothing on the way.
    await page.getByRole('option', { name: 'Проект' }).click();
    await expect(page.getByRole('button', { name: 'Убрать тег Проект' })).toBeVisible();
    await expect(input).toBeFocused();
  });

  test('the filter bar stays on top of its list and scrolls sideways with no bar', async ({ openView }) => {
    const page = await openView('tags');
    const scroller = page.getByTestId('scroller');
    const bar = scroller.locator('.tag-filter-bar');
    const before = await boxOf(bar);

    await scroller.evaluate((el) => {
      el.scrollTop = 400;
    });
    expect((await boxOf(bar)).y).toBeCloseTo(before.y, 0);
    expect(
      await bar.evaluate((el) => ({
        overflows: el.scrollWidth > el.clientWidth,
        bar: el.getBoundingClientRect().height - el.clientHeight,
      })),
    ).toEqual({ overflows: true, bar: 0 });
  });

  test('right click on a filter tag opens its menu at the tag start', async ({ openView }) => {
    const page = await openView('tags');
    const button = page.getByRole('button', { name: 'Дом', exact: true });
    await button.click({ button: 'right' });
    const menu = page.getByRole('menu');
    await expect(menu.getByRole('menuitem')).toHaveText(['Переименовать', 'Удалить тег']);
    expect((await boxOf(menu)).x).toBeCloseTo((await boxOf(button)).x, 0);
    await expect(button).toHaveAttribute('aria-pressed', 'false');

    await page.screenshot({ path: test.info().outputPath('tags.png') });
  });
});
