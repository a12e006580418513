import type { Page } from '@playwright/test';
import { expect, test } from './harnessPage';

async function openPrompt(page: Page) {
  await page.getByRole('button', { name: 'Спросить' }).click();
  const dialog = page.getByRole('dialog', { name: 'Переименовать папку' });
  await expect(dialog).toBeVisible();
  return { dialog, field: dialog.getByRole('textbox') };
}

const answer = (page: Page) => page.getByRole('status', { name: 'Ответ' });

test.describe('prompt dialog in a browser', () => {
  test('shows the initial text selected, so typing replaces it, and answers the trimmed entry', async ({
    openView,
  }) => {
    const page = await openView('prompt', { initial: 'Входящие' });
    const { dialog, field } = await openPrompt(page);
    await expect(field).toBeFocused();
    await expect(field).toHaveValue('Входящие');
    await expect
      .poll(() => field.evaluate((input: HTMLInputElement) => [input.selectionStart, input.selectionEnd]))
      .toEqual([0, 'Входящие'.length]);

    await page.keyboard.type('  Работа  ');
    await expect(field).toHaveValue('  Работа  ');
    await page.keyboard.press('Enter');
    await expect(answer(page)).toHaveText('"Работа"');
    await expect(dialog).toHaveCount(0);
  });

  const CANCELS: { way: string; leave: (page: Page) => Promise<void> }[] = [
    {
      way: 'Enter on a cleared field',
      leave: async (page) => {
        await page.getByRole('textbox').fill('');
        await page.keyboard.press('Enter');
      },
    },
    {
      way: '"Сохранить" with only blanks',
      leave: async (page) => {
        await page.getByRole('textbox').fill('   ');
        await page.getByRole('button', { name: 'Сохранить' }).click();
      },
    },
    {
      way: '"Отмена" after typing',
      leave: async (page) => {
        await page.getByRole('textbox').fill('Новое имя');
        await page.getByRole('button', { name: 'Отмена' }).click();
      },
    },
    {
      way: 'a press on the backdrop',
      leave: (page) => page.mouse.click(4, 4),
    },
  ];

  for (const { way, leave } of CANCELS) {
    test(`answers null after ${way}`, async ({ openView }) => {
      const page = await openView('prompt', { initial: 'Входящие' });
      const { dialog } = await openPrompt(page);
      await leave(page);
      await expect(answer(page)).toHaveText('null');
      await expect(dialog).toHaveCount(0);
    });
  }

  test('Escape answers null and never reaches the page under the dialog', async ({ openView }) => {
    const page = await openView('prompt', { initial: 'Входящие' });
    const pageEscapes = page.getByRole('status', { name: 'Escape на странице' });
    const { dialog } = await openPrompt(page);
    await page.keyboard.press('Escape');
    await expect(answer(page)).toHaveText('null');
    await expect(dialog).toHaveCount(0);
    await expect(pageEscapes).toHaveText('0');

    // The page does hear an Escape once no dialog is open.
    await page.keyboard.press('Escape');
    await expect(pageEscapes).toHaveText('1');
  });

  test('stays open when a press starts in the field and is released on the backdrop', async ({
    openView,
  }) => {
    const page = await openView('prompt', { initial: 'Входящие' });
    const { dialog, field } = await openPrompt(page);
    const box = await field.boundingBox();
    if (!box) throw new Error('the field is not laid out');

    // Selecting the text with the mouse and overshooting past the panel.
    await page.mouse.move(box.x + box.width - 4, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(4, 4, { steps: 4 });
    await page.mouse.up();
    await expect(dialog).toBeVisible();
    await expect(answer(page)).toHaveText('');

    await page.keyboard.press('Enter');
    await expect(answer(page)).toHaveText('"Входящие"');
  });
});
