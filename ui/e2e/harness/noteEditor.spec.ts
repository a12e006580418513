import type { Page } from '@playwright/test';
import { expect, test } from './harnessPage';

const content = (page: Page) => page.locator('.nv-editor');

/** What the owner would store now: the producer's Markdown. */
async function saved(page: Page): Promise<string> {
  await page.getByRole('button', { name: 'Сохранить' }).click();
  return (await page.getByLabel('Markdown').textContent()) ?? '';
}

async function typeInto(page: Page, text: string) {
  await content(page).click();
  await page.keyboard.type(text);
}

/** Ctrl with the key that carries "z", as a Russian layout reports it. */
async function pressRussianZ(page: Page, shift = false) {
  const cdp = await page.context().newCDPSession(page);
  const event = { key: 'я', code: 'KeyZ', windowsVirtualKeyCode: 90, modifiers: shift ? 10 : 2 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...event });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  await cdp.detach();
}

test.describe('note editor in a browser', () => {
  const TYPED: { typed: string; stored: string; reads: string }[] = [
    { typed: 'a*b', stored: 'a\\*b', reads: 'a*b' },
    { typed: 'x <b> y', stored: 'x &lt;b&gt; y', reads: 'x <b> y' },
  ];
  for (const { typed, stored, reads } of TYPED) {
    test(`typed ${typed} is stored escaped and reads back as the same text`, async ({ openView }) => {
      const page = await openView('editor');
      await typeInto(page, typed);
      expect(await saved(page)).toBe(stored);

      const again = await openView('editor', { markdown: stored });
      await expect(content(again)).toHaveText(reads);
      await expect(content(again).locator('em, b, strong')).toHaveCount(0);
    });
  }

  test('typing [[Alpha]] makes a wiki link stored with its brackets', async ({ openView }) => {
    const page = await openView('editor');
    await typeInto(page, 'see [[ Alpha ]] and [[  ]]');
    const chip = content(page).locator('span[data-wiki-link].nv-wikilink');
    await expect(chip).toHaveAttribute('data-title', 'Alpha');
    await expect(chip).toHaveText('Alpha');
    expect(await saved(page)).toBe('see [[Alpha]] and \\[\\[  \\]\\]');
  });

  test('brackets typed inside inline code stay code', async ({ openView }) => {
    const page = await openView('editor');
    await content(page).click();
    await page.keyboard.press('Control+e');
    await page.keyboard.type('[[Alpha]]');
    await expect(content(page).locator('[data-wiki-link]')).toHaveCount(0);
    expect(await saved(page)).toBe('`[[Alpha]]`');
  });

  test('the toolbar inserts a wiki link followed by a space', async ({ openView }) => {
    const page = await openView('editor');
    await typeInto(page, 'go');
    await page.getByRole('button', { name: 'Ссылка на заметку [[…]]' }).click();
    const dialog = page.getByRole('dialog', { name: 'Ссылка на заметку' });
    await expect(dialog.getByRole('textbox')).toHaveAttribute('placeholder', 'Название заметки');
    await dialog.getByRole('textbox').fill('  Beta  ');
    await dialog.getByRole('button', { name: 'Вставить' }).click();
    // The editor takes the focus back in the next frame; keys sent before it would go elsewhere.
    await expect(content(page)).toBeFocused();
    await page.keyboard.type('next');
    expect(await saved(page)).toBe('go[[Beta]] next');
  });

  test('a ticked check item is stored as "- [x] " and reads back ticked', async ({ openView }) => {
    const page = await openView('editor');
    await typeInto(page, '[ ] milk');
    await content(page).getByRole('checkbox').check();
    expect(await saved(page)).toBe('- [x] milk');

    const again = await openView('editor', { markdown: '- [x] milk' });
    await expect(content(again).getByRole('checkbox')).toBeChecked();
  });

  test('Ctrl with the "z" key of a Russian layout undoes, with Shift redoes', async ({ openView }) => {
    const page = await openView('editor');
    await typeInto(page, 'first');
    // Past the 500 ms that would join the next typing into the same step.
    await page.waitForTimeout(700);
    await page.keyboard.type(' second');
    await pressRussianZ(page);
    await expect(content(page)).toHaveText('first');
    await pressRussianZ(page, true);
    await expect(content(page)).toHaveText('first second');
  });

  test('toolbar buttons show pressed where their mark or block is and keep the focus in the text', async ({
    openView,
  }) => {
    const page = await openView('editor');
    const bold = page.getByRole('button', { name: 'Жирный (Ctrl+B)' });
    await typeInto(page, 'plain ');
    await expect(bold).toHaveAttribute('aria-pressed', 'false');
    await bold.click();
    await expect(bold).toHaveAttribute('aria-pressed', 'true');
    await page.keyboard.type('strong');
    await page.getByRole('button', { name: 'Заголовок 2' }).click();
    await expect(page.getByRole('button', { name: 'Заголовок 2' })).toHaveAttribute('aria-pressed', 'true');
    // The document always ends with a paragraph; after a heading the reader adds it back by itself.
    expect(await saved(page)).toBe('## plain **strong**');
  });

  test('wiki links answer clicks in both modes; read-only has no toolbar, placeholder or ticking', async ({
    openView,
  }) => {
    const page = await openView('editor', { markdown: 'to [[Alpha]]\n\n- [ ] task' });
    const opened = page.getByLabel('Открыты');
    await content(page).locator('[data-wiki-link]').click();
    await expect(opened).toHaveText('Alpha');

    await page.getByLabel('Только чтение').check();
    await expect(page.getByRole('toolbar')).toHaveCount(0);
    await content(page).locator('[data-wiki-link]').click();
    await expect(opened).toHaveText('Alpha, Alpha');
    await content(page).getByRole('checkbox').click();
    await expect(content(page).getByRole('checkbox')).not.toBeChecked();
    await expect(page.getByLabel('Изменений')).toHaveText('0');
  });

  test('the placeholder shows only in an empty editable document', async ({ openView }) => {
    const page = await openView('editor');
    const hint = content(page).locator('p[data-placeholder]');
    await expect(hint).toHaveAttribute(
      'data-placeholder',
      'Начните писать… Поддерживается Markdown, [[ссылка]] — на другую заметку',
    );
    await expect(content(page).locator('p.is-editor-empty')).toHaveCount(1);
    await typeInto(page, 'a');
    await expect(content(page).locator('p.is-editor-empty')).toHaveCount(0);

    const readOnly = await openView('editor', { readonly: '1' });
    await expect(content(readOnly).locator('p.is-editor-empty')).toHaveCount(0);
  });
});
