import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Page } from '@playwright/test';
import type { Database } from '../data';
import { expect, test } from './fixtures';

const SCREENSHOTS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/screenshots');

interface StoredNote {
  id: string;
  folder_id: string | null;
  title: string;
  content: string;
  trashed_at: number | null;
}

async function storedNotes(db: Database): Promise<StoredNote[]> {
  return db.select<StoredNote>(
    'SELECT id, folder_id, title, content, trashed_at FROM notes WHERE deleted_at IS NULL ORDER BY created_at',
  );
}

async function seedNote(
  db: Database,
  note: {
    id: string;
    title: string;
    content?: string;
    folderId?: string;
    trashed?: boolean;
    created?: number;
  },
) {
  const created = note.created ?? Date.now();
  await db.execute(
    `INSERT INTO notes (id, folder_id, title, content, trashed_at, created_at, updated_at)
     VALUES ($1, $2, $3, $4, $5, $6, $6)`,
    [note.id, note.folderId ?? null, note.title, note.content ?? '', note.trashed ? created : null, created],
  );
}

/** `seed` runs once the app has made its database, before the route is loaded afresh. */
async function openRoute(
  openApp: () => Promise<Page>,
  route: string,
  seed?: () => Promise<void>,
): Promise<Page> {
  const page = await openApp();
  await page.setViewportSize({ width: 1280, height: 760 });
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
  await seed?.();
  await page.goto(new URL(`/#${route}`, page.url()).href);
  await page.reload();
  return page;
}

async function createNoteFromMenu(page: Page): Promise<string> {
  await page.getByRole('button', { name: 'Создать' }).click();
  await page.getByRole('menuitem', { name: 'Заметка' }).click();
  await expect(page).toHaveURL(/#\/notes\/[0-9a-f-]{36}$/);
  await expect(titleField(page)).toBeVisible();
  return decodeURIComponent(new URL(page.url()).hash.slice('#/notes/'.length));
}

const titleField = (page: Page) => page.getByRole('textbox', { name: 'Название' });
const body = (page: Page) => page.locator('.nv-editor');
const saveStatus = (page: Page) => page.getByRole('main').getByRole('status');
const folderButton = (page: Page) => page.getByRole('button', { name: 'Папка', exact: true });

async function confirm(page: Page, label: string) {
  await page.getByRole('dialog').getByRole('button', { name: label, exact: true }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);
}

test.use({ colorScheme: 'light' });

test.describe('note page', () => {
  test('a new note saves its title and body together and shows them again after a reload', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const page = await openRoute(openApp, '/notes');
    const id = await createNoteFromMenu(page);
    await expect(saveStatus(page)).toHaveText('Сохранено');
    await expect(page.getByText(/^Создана \d{1,2} [а-я]+ \d{4}, \d\d:\d\d$/)).toBeVisible();

    await titleField(page).fill('План поездки');
    await body(page).click();
    await page.keyboard.type('Купить **билеты**');
    await expect(saveStatus(page)).toHaveText('Сохранение…');
    await expect(saveStatus(page)).toHaveText('Сохранено');

    const db = await hostDatabase();
    expect(await storedNotes(db)).toEqual([
      { id, folder_id: null, title: 'План поездки', content: 'Купить **билеты**', trashed_at: null },
    ]);

    await page.reload();
    await expect(titleField(page)).toHaveValue('План поездки');
    await expect(body(page).locator('strong')).toHaveText('билеты');
    expect(pageProblems).toEqual([]);
  });

  const LEAVING_CASES = [
    { name: 'an untouched note is removed', fill: async () => {}, kept: false },
    {
      name: 'a note of spaces only is removed',
      fill: async (page: Page) => {
        await titleField(page).fill('   ');
        await body(page).click();
        await page.keyboard.type('   ');
      },
      kept: false,
    },
    {
      name: 'a note with only a title stays',
      fill: async (page: Page) => {
        await titleField(page).fill('Только название');
      },
      kept: true,
    },
    {
      name: 'a note with only a tag stays',
      fill: async (page: Page) => {
        await page.getByRole('combobox').fill('идеи');
        await page.keyboard.press('Enter');
        await expect(page.getByRole('button', { name: 'Убрать тег идеи' })).toBeVisible();
      },
      kept: true,
    },
  ];

  for (const { name, fill, kept } of LEAVING_CASES) {
    test(`on leaving, ${name}`, async ({ openApp, hostDatabase }) => {
      const page = await openRoute(openApp, '/notes');
      const id = await createNoteFromMenu(page);
      await fill(page);
      await page.getByRole('button', { name: 'Назад' }).click();
      await expect(page).toHaveURL(/#\/notes$/);

      const db = await hostDatabase();
      if (kept) {
        await expect.poll(async () => (await storedNotes(db)).map((note) => note.id)).toEqual([id]);
      } else {
        await expect.poll(async () => (await storedNotes(db)).length).toBe(0);
        await expect(page.getByText('Заметок пока нет')).toBeVisible();
      }
    });
  }

  test('a wiki link to a missing title saves the open note first, then creates that note at the root and opens it', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/notes/n-first', async () => {
      await db.execute(
        "INSERT INTO folders (id, parent_id, name, sort_order, created_at, updated_at) VALUES ('f-w', NULL, 'Работа', 1, 0, 0)",
      );
      await seedNote(db, { id: 'n-first', title: 'Встречи', folderId: 'f-w' });
    });
    await expect(folderButton(page)).toHaveText('Работа');

    await body(page).click();
    await page.keyboard.type('см. [[Итоги года]] ');
    await body(page).locator('[data-wiki-link]').click();

    await expect(titleField(page)).toHaveValue('Итоги года');
    const [first, created] = await storedNotes(db);
    // The space typed last is not stored: a reader would drop it at the end of the paragraph.
    expect(first).toMatchObject({ id: 'n-first', content: 'см. [[Итоги года]]' });
    expect(created).toMatchObject({ folder_id: null, title: 'Итоги года', content: '' });
    await expect(page).toHaveURL(new RegExp(`#/notes/${created?.id ?? '-'}$`));
    await expect(folderButton(page)).toHaveText('Без папки');

    const backlinks = page.getByRole('region', { name: /Ссылаются на эту заметку/ });
    await expect(backlinks.getByRole('heading')).toHaveText('Ссылаются на эту заметку · 1');
    await backlinks.getByRole('link', { name: 'Встречи' }).click();
    await expect(page).toHaveURL(/#\/notes\/n-first$/);
  });

  test('"В корзину" asks, trashes the note and goes back', async ({ openApp, hostDatabase }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/notes', () => seedNote(db, { id: 'n-old', title: 'Старая' }));
    await page.getByRole('main').getByRole('link', { name: 'Старая' }).click();
    await titleField(page).fill('Старая, правленая');

    await page.getByRole('button', { name: 'Ещё' }).click();
    await page.getByRole('menuitem', { name: 'В корзину' }).click();
    await expect(page.getByRole('dialog')).toContainText('Удалить «Старая, правленая»?');
    await confirm(page, 'В корзину');

    await expect(page).toHaveURL(/#\/notes$/);
    await expect(page.getByText('Заметок пока нет')).toBeVisible();
    const [stored] = await storedNotes(db);
    expect(stored?.title).toBe('Старая, правленая');
    expect(stored?.trashed_at).not.toBeNull();
  });

  test('a trashed note opens read-only; "Восстановить" on its banner makes it editable at once', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/notes/n-t', () =>
      seedNote(db, { id: 'n-t', title: 'Удалённая', content: 'текст', trashed: true }),
    );

    const banner = page.getByRole('alert');
    await expect(banner).toContainText('Заметка в корзине — редактирование недоступно.');
    await expect(titleField(page)).not.toBeEditable();
    await expect(body(page)).toHaveAttribute('contenteditable', 'false');
    await expect(folderButton(page)).toBeDisabled();
    await expect(page.getByRole('button', { name: 'Закрепить' })).toHaveCount(0);
    await page.getByRole('button', { name: 'Ещё' }).click();
    await expect(page.getByRole('menuitem')).toHaveText(['Восстановить', 'Удалить навсегда']);
    await page.keyboard.press('Escape');

    await banner.getByRole('button', { name: 'Восстановить' }).click();
    await expect(banner).toHaveCount(0);
    await expect(titleField(page)).toBeEditable();
    await expect(body(page)).toHaveAttribute('contenteditable', 'true');
    await expect(page.getByRole('button', { name: 'Закрепить' })).toBeVisible();
    await expect(folderButton(page)).toBeEnabled();
  });

  test('the header files the note in a folder and pins it; "Удалить навсегда" from a trashed note ends in the trash list', async ({
    openApp,
    hostDatabase,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/notes/n-h', async () => {
      await db.execute(
        "INSERT INTO folders (id, parent_id, name, sort_order, created_at, updated_at) VALUES ('f-h', NULL, 'Дом', 1, 0, 0)",
      );
      await seedNote(db, { id: 'n-h', title: 'Покупки' });
      await seedNote(db, { id: 'n-gone', title: 'Черновик', trashed: true });
    });
    const stored = async (column: 'folder_id' | 'is_pinned') =>
      (await db.select<Record<string, unknown>>(`SELECT ${column} AS value FROM notes WHERE id = 'n-h'`))[0]
        ?.value;

    await expect(folderButton(page)).toHaveText('Без папки');
    await folderButton(page).click();
    await page.getByRole('menuitemradio', { name: 'Дом' }).click();
    await expect(folderButton(page)).toHaveText('Дом');
    expect(await stored('folder_id')).toBe('f-h');

    await page.getByRole('button', { name: 'Закрепить' }).click();
    await expect(page.getByRole('button', { name: 'Открепить' })).toBeVisible();
    expect(await stored('is_pinned')).toBe(1);

    await page.goto(new URL('/#/notes/n-gone', page.url()).href);
    await page.getByRole('button', { name: 'Ещё' }).click();
    await page.getByRole('menuitem', { name: 'Удалить навсегда' }).click();
    await confirm(page, 'Удалить');
    await expect(page).toHaveURL(/#\/trash$/);
    await expect(page.getByText('Корзина пуста')).toBeVisible();
    expect(
      await db.select("SELECT title, deleted_at IS NOT NULL AS gone FROM notes WHERE id = 'n-gone'"),
    ).toEqual([{ title: '', gone: 1 }]);
  });

  test('an id that matches no note shows "Заметка не найдена"', async ({ openApp }) => {
    const page = await openRoute(openApp, '/notes/no-such-note');
    await expect(page.getByRole('heading', { name: 'Заметка не найдена' })).toBeVisible();
    await expect(page.getByText('Возможно, её удалили навсегда.')).toBeVisible();
  });
});

for (const theme of ['light', 'dark'] as const) {
  test.describe(`note page screenshot, ${theme}`, () => {
    test.use({ colorScheme: theme });

    test(`note page, ${theme}`, async ({ openApp, hostDatabase }) => {
      const db = await hostDatabase();
      const page = await openRoute(openApp, '/notes/n-shot', async () => {
        await seedNote(db, {
          id: 'n-shot',
          title: 'Планы на неделю',
          content:
            '## Понедельник\n\n- [ ] Созвон с командой\n- [x] Отчёт\n\nПодробности в [[Заметки со встречи]].',
          created: new Date(2024, 2, 5, 14, 7).getTime(),
        });
        await seedNote(db, { id: 'n-link', title: 'Сводка', content: 'См. [[Планы на неделю]]' });
        await db.execute(
          "INSERT INTO note_links (source_note_id, target_title) VALUES ('n-link', 'планы на неделю')",
        );
      });
      await expect(page.getByText('Создана 5 марта 2024, 14:07')).toBeVisible();
      await expect(page.getByText('Ссылаются на эту заметку · 1')).toBeVisible();
      mkdirSync(SCREENSHOTS, { recursive: true });
      await page.screenshot({ path: path.join(SCREENSHOTS, `note-page-${theme}.png`) });
    });
  });
}
