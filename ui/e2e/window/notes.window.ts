import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppWindow, byRole, inside } from './appWindow';

interface StoredNote {
  id: string;
  folder_id: string | null;
  title: string;
  content: string;
}

const storedNotes = (app: AppWindow) =>
  app.storedRows<StoredNote>(
    'SELECT id, folder_id, title, content FROM notes WHERE deleted_at IS NULL ORDER BY created_at',
  );

const MAIN = '//main';
const saveStatus = inside(MAIN, byRole('status'));
const noteRow = (title: string) => inside(MAIN, byRole('link', title));
const folderRow = (id: string) => `//*[@data-folder-row-id="${id}"]`;
const dragImage = '//*[@data-testid="drag-image"]';

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

describe('notes in the real window', () => {
  it('a note made from the header menu takes the editor shortcuts and is stored as Markdown', async () => {
    await app.get(byRole('button', 'Создать')).click();
    await app.get(byRole('menuitem', 'Заметка')).click();
    await expect.poll(() => app.route()).toMatch(/^\/notes\/[0-9a-f-]{36}$/);
    const id = decodeURIComponent((await app.route()).slice('/notes/'.length));

    await app.get(byRole('textbox', 'Название')).setValue('План поездки');
    await app.get('.nv-editor').click();
    // A new item continues the list; Enter on an empty one ends it.
    await app.type('# Маршрут\n- билеты\n**отель** у моря\n\nВзять паспорт');

    expect(await app.text('.nv-editor h1')).toBe('Маршрут');
    expect(await app.texts('.nv-editor li')).toEqual(['билеты', 'отель у моря']);
    expect(await app.text('.nv-editor strong')).toBe('отель');
    // Every block is painted, not only present: the heading and the list as well as the last line.
    for (const block of ['.nv-editor h1', '.nv-editor ul', '.nv-editor p:last-child']) {
      expect(await app.inkIn(block), block).toBeGreaterThan(0.01);
    }

    // The editor keeps an empty paragraph after a list it ended; Markdown drops trailing blank lines.
    const stored = {
      id,
      folder_id: null,
      title: 'План поездки',
      content: expect.stringMatching(
        /^# Маршрут\n\n- билеты\n- \*\*отель\*\* у моря\n\nВзять паспорт\n*$/,
      ) as string,
    };
    await expect.poll(() => storedNotes(app), { timeout: 10_000 }).toEqual([stored]);
    expect(await app.text(saveStatus)).toBe('Сохранено');
    await app.screenshot('note');

    // What was stored reads back into the same document.
    await app.browser.refresh();
    await app.get('.nv-editor h1').waitForDisplayed();
    expect(await app.get(byRole('textbox', 'Название')).getValue()).toBe('План поездки');
    expect(await app.text('.nv-editor strong')).toBe('отель');
    expect(await app.texts('.nv-editor li')).toEqual(['билеты', 'отель у моря']);
    app.expectNoProblems();
  });

  it('a note dragged onto a folder in the sidebar is filed there, and onto "Заметки" leaves it', async () => {
    const now = Date.now();
    for (const [id, name, order] of [
      ['f-work', 'Работа', 1024],
      ['f-home', 'Дом', 2048],
    ] as const) {
      await app.execute(
        'INSERT INTO folders (id, parent_id, name, sort_order, created_at, updated_at) VALUES ($1, NULL, $2, $3, $4, $4)',
        [id, name, order, now],
      );
    }
    await app.execute(
      "INSERT INTO notes (id, folder_id, title, content, created_at, updated_at) VALUES ('n-plan', NULL, 'План', 'текст', $1, $1)",
      [now],
    );
    await app.goto('/notes');
    await app.browser.refresh();
    await app.get(noteRow('План')).waitForDisplayed();

    const folderOf = () => storedNotes(app).map((note) => note.folder_id);

    await app.dragOver(noteRow('План'), folderRow('f-home'));
    await expect.poll(() => app.text(dragImage)).toMatch(/План\s*Внутрь «Дом»/);
    expect(await app.get(folderRow('f-home')).getAttribute('class')).toMatch(/folder-row-drop-inside/);
    await app.release();
    await expect.poll(folderOf).toEqual(['f-home']);
    await expect.poll(() => app.text(inside(noteRow('План'), '//*[@class="note-row-folder"]'))).toBe('Дом');
    expect(await app.get(dragImage).isExisting()).toBe(false);
    // Releasing a drag is not also a click that opens the note.
    expect(await app.route()).toBe('/notes');

    await app.dragOver(noteRow('План'), inside('//nav', byRole('link', 'Заметки')));
    await app.release();
    await expect.poll(folderOf).toEqual([null]);
    app.expectNoProblems();
  });

  it('a start with thousands of notes lists them once its start page is drawn', async () => {
    // Enough notes that their list comes as a large reply, which the host keeps back until the
    // page is painted and then must still hand over.
    await app.execute(
      `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)
       INSERT INTO notes (id, title, content, created_at, updated_at)
       SELECT 'bulk-' || i, 'Заметка ' || i || ' ' || printf('%.120c', 'x'), '', i, i FROM n`,
    );
    app = await app.restart();
    expect(await app.route()).toBe('/today');
    await app.goto('/notes');
    await app.get(noteRow(`Заметка 3000 ${'x'.repeat(120)}`)).waitForExist();
    app.expectNoProblems();
  });
});
