import type { Locator, Page } from '@playwright/test';
import type { Database } from '../data';
import { expect, test } from './fixtures';
import { folderTree, noteRow, openSeeded, type SeedFolder } from './notesHelpers';

test.use({ colorScheme: 'light' });

// Работа ─ Проекты ─ Архив; Дом and Учёба beside Работа at the top level.
const FOLDERS: SeedFolder[] = [
  { id: 'f-work', name: 'Работа', order: 1024 },
  { id: 'f-projects', name: 'Проекты', parentId: 'f-work', order: 1024 },
  { id: 'f-archive', name: 'Архив', parentId: 'f-projects', order: 1024 },
  { id: 'f-home', name: 'Дом', order: 2048 },
  { id: 'f-study', name: 'Учёба', order: 3072 },
];

function folderRow(page: Page, id: string): Locator {
  return page.locator(`[data-folder-row-id="${id}"]`);
}

function folderName(page: Page, id: string): Locator {
  return folderRow(page, id).locator('.folder-row-name');
}

const dragImage = (page: Page) => page.getByTestId('drag-image');

async function centre(locator: Locator, fraction = 0.5): Promise<{ x: number; y: number }> {
  const box = await locator.boundingBox();
  if (!box) throw new Error('the element is not on screen');
  return { x: box.x + box.width / 2, y: box.y + box.height * fraction };
}

/** Presses on `source`, moves past the activation distance, then to `fraction` of the target's height. */
async function dragOver(page: Page, source: Locator, target: Locator, fraction = 0.5) {
  const from = await centre(source);
  const to = await centre(target, fraction);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x, from.y + 8, { steps: 2 });
  await page.mouse.move(to.x, to.y, { steps: 10 });
}

async function topLevelNames(db: Database): Promise<string[]> {
  const rows = await db.select<{ name: string }>(
    'SELECT name FROM folders WHERE parent_id IS NULL AND deleted_at IS NULL ORDER BY sort_order',
  );
  return rows.map((row) => row.name);
}

test.describe('dragging folders in the sidebar', () => {
  test('the top of a row shows "Перед" and orders the folder before it; the middle moves it inside', async ({
    openApp,
    hostDatabase,
  }) => {
    const { page, db } = await openSeeded(openApp, hostDatabase, FOLDERS, []);
    await expect(folderName(page, 'f-study')).toBeVisible();

    await dragOver(page, folderName(page, 'f-study'), folderRow(page, 'f-work'), 0.2);
    await expect(dragImage(page)).toHaveText(/Учёба\s*Перед «Работа»/);
    await expect(folderRow(page, 'f-work')).toHaveClass(/folder-row-drop-before/);
    await expect(folderRow(page, 'f-study')).toHaveClass(/is-dragged/);
    await page.mouse.up();
    await expect(dragImage(page)).toHaveCount(0);
    await expect(folderRow(page, 'f-work')).not.toHaveClass(/folder-row-drop/);
    await expect.poll(() => topLevelNames(db)).toEqual(['Учёба', 'Работа', 'Дом']);
    await expect(folderTree(page).locator('.folder-row-label')).toHaveText([
      'Учёба',
      'Работа',
      'Проекты',
      'Архив',
      'Дом',
    ]);

    await dragOver(page, folderName(page, 'f-study'), folderRow(page, 'f-home'), 0.5);
    await expect(dragImage(page)).toContainText('Внутрь «Дом»');
    await expect(folderRow(page, 'f-home')).toHaveClass(/folder-row-drop-inside/);
    // The accent tint, not the hover colour that the pointer over the row would otherwise give.
    await expect(folderRow(page, 'f-home')).not.toHaveCSS('background-color', 'rgb(242, 242, 242)');
    await page.mouse.up();
    await expect
      .poll(() => db.select('SELECT parent_id FROM folders WHERE id = $1', ['f-study']))
      .toEqual([{ parent_id: 'f-home' }]);
    // A released drag is not also a click on the folder it started from.
    await expect(page).toHaveURL(/#\/notes$/);
  });

  test('over its own row or into its own subtree nothing is shown and a drop changes nothing', async ({
    openApp,
    hostDatabase,
  }) => {
    const { page, db } = await openSeeded(openApp, hostDatabase, FOLDERS, []);
    const before = await db.select('SELECT id, parent_id, sort_order, updated_at FROM folders ORDER BY id');

    for (const [target, fraction] of [
      ['f-work', 0.5],
      ['f-projects', 0.5],
      ['f-archive', 0.2],
    ] as const) {
      await dragOver(page, folderName(page, 'f-work'), folderRow(page, target), fraction);
      await expect(dragImage(page)).toHaveText('Работа');
      await expect(folderTree(page).locator('[class*="folder-row-drop"]')).toHaveCount(0);
      await page.mouse.up();
    }
    await expect(dragImage(page)).toHaveCount(0);
    expect(await db.select('SELECT id, parent_id, sort_order, updated_at FROM folders ORDER BY id')).toEqual(
      before,
    );
    await expect(page).toHaveURL(/#\/notes$/);
  });

  test('dropping a folder on the "Папки" heading moves it to the top level, last', async ({
    openApp,
    hostDatabase,
  }) => {
    const { page, db } = await openSeeded(openApp, hostDatabase, FOLDERS, []);

    const heading = folderTree(page).locator('.folder-tree-header');
    await dragOver(page, folderName(page, 'f-archive'), heading);
    await expect(heading).toHaveClass(/drop-target-over/);
    await expect(dragImage(page)).toHaveText('Архив');
    await page.mouse.up();
    await expect.poll(() => topLevelNames(db)).toEqual(['Работа', 'Дом', 'Учёба', 'Архив']);
  });
});

test.describe('dragging notes onto folders', () => {
  test('a note moves into a folder, out to the top level by "Заметки" or "Папки", and not onto its own folder', async ({
    openApp,
    hostDatabase,
  }) => {
    const { page, db } = await openSeeded(openApp, hostDatabase, FOLDERS, [
      { id: 'n-plan', title: 'План', folderId: 'f-home', created: 5, updated: 5 },
      { id: 'n-other', title: '', created: 6, updated: 6 },
    ]);
    const folderOf = async (id: string) =>
      (await db.select<{ folder_id: string | null }>('SELECT folder_id FROM notes WHERE id = $1', [id]))[0]
        ?.folder_id;

    const updatedBefore = await db.select('SELECT updated_at FROM notes WHERE id = $1', ['n-plan']);
    await dragOver(page, noteRow(page, 'План'), folderRow(page, 'f-home'), 0.1);
    await expect(dragImage(page)).toHaveText(/План\s*Внутрь «Дом»/);
    await expect(noteRow(page, 'План')).toHaveClass(/is-dragged/);
    await page.mouse.up();
    await expect(dragImage(page)).toHaveCount(0);
    expect(await db.select('SELECT updated_at FROM notes WHERE id = $1', ['n-plan'])).toEqual(updatedBefore);
    await expect(page).toHaveURL(/#\/notes$/);

    // A drag cancelled by Escape and released over its own row does not open the note either.
    await dragOver(page, noteRow(page, 'План'), noteRow(page, 'План'), 0.5);
    await expect(dragImage(page)).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(dragImage(page)).toHaveCount(0);
    await page.mouse.up();
    await expect(page).toHaveURL(/#\/notes$/);

    const notesItem = folderTree(page).getByRole('link', { name: 'Заметки' });
    await dragOver(page, noteRow(page, 'План'), notesItem);
    await expect(notesItem).toHaveClass(/drop-target-over/);
    await page.mouse.up();
    await expect.poll(() => folderOf('n-plan')).toBeNull();
    await expect(noteRow(page, 'План').locator('.note-row-folder')).toHaveCount(0);

    await dragOver(page, noteRow(page, 'Без названия'), folderRow(page, 'f-archive'), 0.9);
    await expect(dragImage(page)).toHaveText(/Без названия\s*Внутрь «Архив»/);
    await page.mouse.up();
    await expect.poll(() => folderOf('n-other')).toBe('f-archive');
    await expect(noteRow(page, 'Без названия').locator('.note-row-folder')).toHaveText('Архив');

    await dragOver(page, noteRow(page, 'Без названия'), folderTree(page).locator('.folder-tree-header'));
    await page.mouse.up();
    await expect.poll(() => folderOf('n-other')).toBeNull();
  });
});

test('"Переместить…" offers every folder but the moved one and its subtree, and marks where it is now', async ({
  openApp,
  hostDatabase,
}) => {
  const { page, db } = await openSeeded(openApp, hostDatabase, FOLDERS, []);

  await folderRow(page, 'f-projects').hover();
  await folderRow(page, 'f-projects').getByRole('button', { name: 'Действия с папкой' }).click();
  await page.getByRole('menuitem', { name: 'Переместить…' }).click();
  const picker = page.getByRole('dialog', { name: 'Переместить «Проекты»' });
  const choice = (name: string) => picker.getByRole('button', { name, exact: false });
  await expect(choice('Проекты')).toBeDisabled();
  await expect(choice('Архив')).toBeDisabled();
  await expect(choice('Работа')).toContainText('сейчас здесь');
  await expect(choice('Корень (без родительской папки)')).toBeEnabled();
  await choice('Учёба').click();
  await expect(picker).toHaveCount(0);
  await expect
    .poll(() => db.select('SELECT parent_id FROM folders WHERE id = $1', ['f-projects']))
    .toEqual([{ parent_id: 'f-study' }]);
});
