import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { expect, test } from './fixtures';
import {
  answerPrompt,
  confirm,
  folderTree,
  noteRow,
  openNotes,
  openSeeded,
  rowTitles,
  seed,
  type SeedNote,
} from './notesHelpers';

const SCREENSHOTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/screenshots');
const THREE_NOTES: SeedNote[] = [
  { id: 'n-b', title: 'Бюджет', content: '**Расходы** за март', created: 30, updated: 5 },
  { id: 'n-a', title: 'Глава 10', content: '# План\n\n- пункт', created: 10, updated: 20 },
  { id: 'n-c', title: 'Глава 2', content: '', created: 20, updated: 1 },
  { id: 'n-u', title: '', content: 'без заголовка', created: 40, updated: 40 },
];

test.use({ colorScheme: 'light' });

test.describe('notes list', () => {
  test('shows stored notes with their excerpts and orders them by the chosen sort, kept across reloads', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const { page } = await openSeeded(openApp, hostDatabase, [], THREE_NOTES);

    await expect(page.getByRole('heading', { name: 'Все заметки' })).toBeVisible();
    await expect(rowTitles(page)).toHaveText(['Глава 2', 'Бюджет', 'Глава 10', 'Без названия']);
    await expect(noteRow(page, 'Бюджет')).toContainText('Расходы за март');
    await expect(noteRow(page, 'Глава 10')).toContainText('План пункт');
    await expect(noteRow(page, 'Глава 2')).toContainText('Пустая заметка');

    for (const [label, order] of [
      ['По названию', ['Бюджет', 'Глава 10', 'Глава 2', 'Без названия']],
      ['Сначала старые', ['Без названия', 'Бюджет', 'Глава 2', 'Глава 10']],
      ['Сначала изменённые давно', ['Без названия', 'Глава 10', 'Бюджет', 'Глава 2']],
    ] as const) {
      await page.getByRole('button', { name: 'Сортировка' }).click();
      await page.getByRole('menuitemradio', { name: label }).click();
      await expect(rowTitles(page)).toHaveText([...order]);
    }

    await page.reload();
    await expect(page.getByRole('button', { name: 'Сортировка' })).toHaveText('Сначала изменённые давно');
    await expect(rowTitles(page)).toHaveText(['Без названия', 'Глава 10', 'Бюджет', 'Глава 2']);
    expect(pageProblems).toEqual([]);
  });

  test('a changed body shows in its row after the next reload, on screen or scrolled back to', async ({
    openApp,
    hostDatabase,
  }) => {
    // Enough rows that the last one is out of view and not drawn; it is the least recently changed.
    const notes: SeedNote[] = Array.from({ length: 60 }, (_, i) => ({
      id: `n-${String(i)}`,
      title: `Заметка ${String(i)}`,
      content: `Текст ${String(i)}`,
      created: i + 1,
      updated: i + 1,
    }));
    const { page, db } = await openSeeded(openApp, hostDatabase, [], notes);
    // The content area is what scrolls.
    const scrollTo = (top: number) =>
      page.getByRole('main').evaluate((scroller, y) => {
        scroller.scrollTo(0, y);
      }, top);
    await expect(noteRow(page, 'Заметка 0')).toContainText('Текст 0');
    await scrollTo(100_000);
    await expect(noteRow(page, 'Заметка 59')).toContainText('Текст 59');
    await scrollTo(0);
    await expect(noteRow(page, 'Заметка 59')).toHaveCount(0);

    // Written behind the page, each still in its place in the order; pinning another note reloads.
    const minutesAgo = (minutes: number) => Date.now() - minutes * 60_000;
    await db.execute('UPDATE notes SET content = $1, updated_at = $2 WHERE id = $3', [
      '**Новый** текст',
      minutesAgo(1.5),
      'n-1',
    ]);
    await db.execute('UPDATE notes SET content = $1, updated_at = $2 WHERE id = $3', [
      'Поздняя правка',
      minutesAgo(59.5),
      'n-59',
    ]);
    await noteRow(page, 'Заметка 0').getByRole('button', { name: 'Закрепить' }).click();
    await expect(noteRow(page, 'Заметка 1')).toContainText('Новый текст');
    await scrollTo(100_000);
    await expect(noteRow(page, 'Заметка 59')).toContainText('Поздняя правка');
  });

  test('a note made from the create menu appears in the list; Enter on a row opens it', async ({
    openApp,
  }) => {
    const page = await openNotes(openApp);
    await expect(page.getByText('Заметок пока нет')).toBeVisible();

    await page.getByRole('button', { name: 'Создать' }).click();
    await page.getByRole('menuitem', { name: 'Заметка' }).click();
    await expect(page).toHaveURL(/#\/notes\/[0-9a-f-]{36}$/);
    const noteUrl = page.url();
    // A note left with nothing in it is removed on leaving; a title keeps it.
    await page.getByRole('textbox', { name: 'Название' }).fill('Черновик');

    await folderTree(page).getByRole('link', { name: 'Заметки' }).click();
    await expect(noteRow(page, 'Черновик')).toContainText('Пустая заметка');
    await noteRow(page, 'Черновик').focus();
    await page.keyboard.press('Enter');
    await expect(page).toHaveURL(noteUrl);
  });

  test('pinning moves a note into the pinned section; trashing from the list asks and removes it', async ({
    openApp,
    hostDatabase,
  }) => {
    const { page } = await openSeeded(openApp, hostDatabase, [], THREE_NOTES);
    await expect(page.getByRole('heading', { name: 'Закреплённые' })).toHaveCount(0);

    await noteRow(page, 'Бюджет').getByRole('button', { name: 'Закрепить' }).click();
    const pinned = page.getByRole('list', { name: 'Закреплённые' });
    const others = page.getByRole('list', { name: 'Остальные' });
    await expect(pinned.locator('.note-row-title')).toHaveText(['Бюджет']);
    await expect(others.locator('.note-row-title')).toHaveText(['Глава 2', 'Глава 10', 'Без названия']);
    await expect(page).toHaveURL(/#\/notes$/);

    await noteRow(page, 'Бюджет').getByRole('button', { name: 'Открепить' }).click();
    await expect(page.getByRole('heading', { name: 'Закреплённые' })).toHaveCount(0);

    await noteRow(page, 'Глава 2').getByRole('button', { name: 'В корзину' }).click();
    await expect(page.getByRole('dialog')).toContainText('Удалить «Глава 2»?');
    await confirm(page, 'В корзину');
    await expect(rowTitles(page)).toHaveText(['Бюджет', 'Глава 10', 'Без названия']);
    await expect(folderTree(page).getByRole('link', { name: /Корзина/ })).toHaveText('Корзина1');
  });

  test('tag filter lives in the address and narrows to notes with every selected tag', async ({
    openApp,
    hostDatabase,
  }) => {
    const { page } = await openSeeded(
      openApp,
      hostDatabase,
      [],
      [
        { id: 'n1', title: 'Оба', created: 1, updated: 1, tags: ['t-a', 't-b'] },
        { id: 'n2', title: 'Только А', created: 2, updated: 2, tags: ['t-a'] },
        { id: 'n3', title: 'Без тегов', created: 3, updated: 3 },
      ],
      [
        ['t-a', 'альфа'],
        ['t-b', 'бета'],
      ],
    );
    await page.getByRole('button', { name: 'альфа', exact: true }).click();
    await expect(rowTitles(page)).toHaveText(['Оба', 'Только А']);
    await page.getByRole('button', { name: 'бета', exact: true }).click();
    await expect(rowTitles(page)).toHaveText(['Оба']);
    expect(new URL(page.url()).hash).toBe('#/notes?tags=t-a%2Ct-b');

    await page.goto(new URL('/#/notes?tags=t-b,gone', page.url()).href);
    await expect(page.getByText('Ничего не найдено')).toBeVisible();
    await expect(page.getByText('Нет заметок со всеми выбранными тегами.')).toBeVisible();
    await page.getByRole('button', { name: 'Все', exact: true }).click();
    expect(new URL(page.url()).hash).toBe('#/notes');
    await expect(rowTitles(page)).toHaveCount(3);
  });
});

test.describe('trash', () => {
  test('restores, deletes for good and empties, ending with an empty trash', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const { page } = await openSeeded(openApp, hostDatabase, [], THREE_NOTES);
    for (const title of ['Бюджет', 'Глава 2', 'Глава 10']) {
      await noteRow(page, title).getByRole('button', { name: 'В корзину' }).click();
      await confirm(page, 'В корзину');
    }
    await folderTree(page)
      .getByRole('link', { name: /Корзина/ })
      .click();
    await expect(page.getByRole('heading', { name: 'Корзина' })).toBeVisible();

    const rows = page.getByRole('list', { name: 'Удалённые заметки' }).getByRole('link');
    await expect(rows).toHaveCount(3);
    await expect(rows.nth(0)).toContainText('Глава 10');
    await expect(rows.nth(0)).toContainText('Удалена меньше минуты назад · План пункт');
    await expect(page.getByRole('link', { name: 'Глава 2' })).toContainText(/Удалена меньше минуты назад$/);

    await page.getByRole('link', { name: 'Бюджет' }).getByRole('button', { name: 'Восстановить' }).click();
    await expect(rows).toHaveCount(2);
    await expect(page).toHaveURL(/#\/trash$/);

    await page
      .getByRole('link', { name: 'Глава 2' })
      .getByRole('button', { name: 'Удалить навсегда' })
      .click();
    await confirm(page, 'Удалить');
    await expect(rows).toHaveCount(1);

    await page.getByRole('button', { name: 'Очистить корзину' }).click();
    await confirm(page, 'Очистить');
    await expect(page.getByText('Корзина пуста')).toBeVisible();
    await expect(page.getByRole('button', { name: 'Очистить корзину' })).toHaveCount(0);

    await folderTree(page).getByRole('link', { name: 'Заметки' }).click();
    await expect(rowTitles(page)).toHaveText(['Бюджет', 'Без названия']);
    expect(pageProblems).toEqual([]);
  });
});

test.describe('folder tree', () => {
  test('create, subfolder, rename, collapse kept across reloads, delete the open folder', async ({
    openApp,
    hostDatabase,
    host,
  }) => {
    const page = await openNotes(openApp);
    const tree = folderTree(page);
    await expect(tree.getByText('Создайте папку, чтобы разложить заметки')).toBeVisible();

    await tree.getByRole('button', { name: 'Новая папка' }).click();
    await answerPrompt(page, 'Работа', 'Создать');
    await expect(page.getByRole('heading', { name: 'Работа' })).toBeVisible();
    await expect(tree.getByRole('button', { name: 'Работа' })).toHaveAttribute('aria-current', 'page');
    const workRoute = new URL(page.url()).hash.slice(1);

    await tree.getByRole('button', { name: 'Действия с папкой' }).click();
    await page.getByRole('menuitem', { name: 'Новая подпапка' }).click();
    await answerPrompt(page, 'Проекты', 'Создать');
    await expect(page.getByRole('heading', { name: 'Проекты' })).toBeVisible();
    const projectsId = new URL(page.url().replace('#', '')).searchParams.get('folder') ?? '';
    const workId = new URLSearchParams(workRoute.split('?')[1]).get('folder') ?? '';

    await seed(
      await hostDatabase(),
      [],
      [
        { id: 'n-own', title: 'Своя', folderId: workId, created: 1, updated: 1 },
        { id: 'n-sub', title: 'Вложенная', folderId: projectsId, created: 2, updated: 2 },
      ],
    );
    await page.goto(`${host.baseUrl}/#${workRoute}`);
    await page.reload();
    await expect(noteRow(page, 'Своя').locator('.note-row-folder')).toHaveCount(0);
    await expect(noteRow(page, 'Вложенная').locator('.note-row-folder')).toHaveText('Проекты');

    await tree
      .getByRole('listitem')
      .filter({ hasText: 'Работа' })
      .first()
      .getByRole('button', { name: 'Действия с папкой' })
      .click();
    await page.getByRole('menuitem', { name: 'Переименовать' }).click();
    await answerPrompt(page, 'Дела', 'Сохранить');
    await expect(page.getByRole('heading', { name: 'Дела' })).toBeVisible();

    await page.getByRole('button', { name: 'Новая заметка' }).click();
    await expect(page).toHaveURL(/#\/notes\/[0-9a-f-]{36}$/);
    const newId = decodeURIComponent(new URL(page.url()).hash.slice('#/notes/'.length));
    const db = await hostDatabase();
    expect(await db.select('SELECT folder_id FROM notes WHERE id = $1', [newId])).toEqual([
      { folder_id: workId },
    ]);
    await page.goBack();
    await expect(page.getByRole('heading', { name: 'Дела' })).toBeVisible();

    await tree.getByRole('button', { name: 'Свернуть' }).click();
    await expect(tree.getByRole('button', { name: 'Проекты' })).toHaveCount(0);
    await page.reload();
    await expect(tree.getByRole('button', { name: 'Развернуть' })).toBeVisible();
    await expect(tree.getByRole('button', { name: 'Проекты' })).toHaveCount(0);

    await tree.getByRole('button', { name: 'Действия с папкой' }).click();
    await page.getByRole('menuitem', { name: 'Удалить' }).click();
    await confirm(page, 'Удалить');
    await expect(page).toHaveURL(/#\/notes$/);
    await expect(page.getByRole('heading', { name: 'Все заметки' })).toBeVisible();
    await expect(tree.getByText('Создайте папку, чтобы разложить заметки')).toBeVisible();

    await page.goto(`${host.baseUrl}/#${workRoute}`);
    await expect(page.getByText('Папка не найдена')).toBeVisible();
    await expect(page.getByText('Возможно, её удалили.')).toBeVisible();

    // The folder's notes went to the trash with it; restored, one comes back with no folder.
    await folderTree(page)
      .getByRole('link', { name: /Корзина/ })
      .click();
    await page
      .getByRole('main')
      .getByRole('link', { name: 'Вложенная' })
      .getByRole('button', { name: 'Восстановить' })
      .click();
    await expect(page.getByRole('main').getByRole('link', { name: 'Вложенная' })).toHaveCount(0);
    expect(await db.select('SELECT folder_id, trashed_at FROM notes WHERE id = $1', ['n-sub'])).toEqual([
      { folder_id: null, trashed_at: null },
    ]);
    await folderTree(page).getByRole('link', { name: 'Заметки' }).click();
    await expect(noteRow(page, 'Вложенная')).toBeVisible();
    await expect(noteRow(page, 'Вложенная').locator('.note-row-folder')).toHaveCount(0);
  });
});

for (const theme of ['light', 'dark'] as const) {
  test.describe(`screenshots, ${theme}`, () => {
    test.use({ colorScheme: theme });

    test(`notes list with folders and the trash, ${theme}`, async ({ openApp, hostDatabase }) => {
      const { page } = await openSeeded(
        openApp,
        hostDatabase,
        [
          { id: 'f-work', name: 'Работа', order: 1 },
          { id: 'f-proj', name: 'Проекты', parentId: 'f-work', order: 1 },
          { id: 'f-home', name: 'Дом', order: 2 },
        ],
        [
          {
            id: 's1',
            title: 'Планы на квартал',
            content: 'Цели, **сроки** и люди',
            pinned: true,
            created: 90,
            updated: 30,
            tags: ['t1', 't2'],
            folderId: 'f-work',
          },
          {
            id: 's2',
            title: 'Список покупок',
            content: '- молоко\n- хлеб',
            created: 3000,
            updated: 1500,
            folderId: 'f-home',
            tags: ['t3'],
          },
          {
            id: 's3',
            title: 'Созвон с командой',
            content: 'Обсудили релиз',
            created: 200,
            updated: 100,
            folderId: 'f-proj',
            tags: ['t1', 't2', 't3', 't4'],
          },
          { id: 's4', title: '', content: '', created: 500_000, updated: 500_000 },
          { id: 's5', title: 'Старая заметка', content: 'Удалить позже', created: 600, updated: 600 },
        ],
        [
          ['t1', 'работа'],
          ['t2', 'важное'],
          ['t3', 'дом'],
          ['t4', 'идеи'],
        ],
      );
      await expect(rowTitles(page)).toHaveCount(5);
      mkdirSync(SCREENSHOTS, { recursive: true });
      await page.mouse.move(640, 740);
      await page.screenshot({ path: path.join(SCREENSHOTS, `notes-list-${theme}.png`) });

      await noteRow(page, 'Старая заметка').getByRole('button', { name: 'В корзину' }).click();
      await confirm(page, 'В корзину');
      await noteRow(page, 'Список покупок').getByRole('button', { name: 'В корзину' }).click();
      await confirm(page, 'В корзину');
      await page.goto(new URL('/#/trash', page.url()).href);
      await expect(page.getByRole('list', { name: 'Удалённые заметки' }).getByRole('link')).toHaveCount(2);
      await page.mouse.move(640, 740);
      await page.screenshot({ path: path.join(SCREENSHOTS, `trash-${theme}.png`) });
    });
  });
}
