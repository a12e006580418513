import type { Page } from '@playwright/test';
import { expect, test } from './harnessPage';

const EDGE = 8;
const GAP = 4;

async function boxOf(page: Page, name: string, role: 'button' | 'menu') {
  const box = await page.getByRole(role, { name: role === 'menu' ? undefined : name }).boundingBox();
  if (!box) throw new Error(`${role} ${name} is not laid out`);
  return { left: box.x, top: box.y, right: box.x + box.width, bottom: box.y + box.height };
}

const CORNERS = [
  { at: 'top left', theme: 'light', opens: 'below', side: 'left' },
  { at: 'bottom left', theme: 'light', opens: 'above', side: 'left' },
  { at: 'bottom right', theme: 'light', opens: 'above', side: 'right' },
  // The dark panel has a border, which must not push it past the margin.
  { at: 'bottom right', theme: 'dark', opens: 'above', side: 'right' },
] as const;

test.describe('dropdown menu in a browser', () => {
  for (const { at, theme, opens, side } of CORNERS) {
    test(`from the ${at} corner (${theme}) opens ${opens} and keeps ${EDGE} px from the ${side} edge`, async ({
      openView,
    }) => {
      const page = await openView('menus', { theme });
      await page.getByRole('button', { name: at }).click();
      await expect(page.getByRole('menu')).toBeVisible();
      await expect(page.getByRole('menuitem').first()).toBeFocused();

      const trigger = await boxOf(page, at, 'button');
      const menu = await boxOf(page, at, 'menu');
      const viewport = page.viewportSize();
      if (!viewport) throw new Error('no viewport');

      if (opens === 'below') expect(menu.top).toBeCloseTo(trigger.bottom + GAP, 0);
      else expect(menu.bottom).toBeCloseTo(trigger.top - GAP, 0);
      if (side === 'left') expect(menu.left).toBeCloseTo(EDGE, 0);
      else expect(viewport.width - menu.right).toBeCloseTo(EDGE, 0);

      expect(menu.left).toBeGreaterThanOrEqual(EDGE);
      expect(menu.top).toBeGreaterThanOrEqual(EDGE);
      expect(menu.right).toBeLessThanOrEqual(viewport.width - EDGE);
      expect(menu.bottom).toBeLessThanOrEqual(viewport.height - EDGE);
    });
  }

  test('opened inside a modal, it is drawn above the modal, takes clicks, and has Escape to itself', async ({
    openView,
  }) => {
    const page = await openView('dialog-menu');
    const dialog = page.getByRole('dialog', { name: 'Окно' });
    const menu = page.getByRole('menu');
    await page.getByRole('button', { name: 'Действия' }).click();
    await expect(menu).toBeVisible();

    const box = await boxOf(page, 'Действия', 'menu');
    const onTop = await page.evaluate(
      ({ x, y }) => document.elementFromPoint(x, y)?.closest('[role="menu"]') !== null,
      { x: (box.left + box.right) / 2, y: (box.top + box.bottom) / 2 },
    );
    expect(onTop).toBe(true);

    await page.keyboard.press('Escape');
    await expect(menu).toHaveCount(0);
    await expect(dialog).toBeVisible();

    await page.getByRole('button', { name: 'Действия' }).click();
    await page.getByRole('menuitem', { name: 'Закрепить' }).click();
    await expect(page.getByRole('status', { name: 'Выбрано' })).toHaveText('Закрепить');
    await expect(menu).toHaveCount(0);
    await expect(dialog).toBeVisible();

    // The modal itself does close on Escape once no menu holds it.
    await page.keyboard.press('Escape');
    await expect(dialog).toHaveCount(0);
  });
});
