import { existsSync, readFileSync } from 'node:fs';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppWindow, byRole, inside } from './appWindow';

const MASTER_PASSWORD = 'надёжный мастер-пароль';
const PASSWORD = 'Zq4$wE8!rT6y-Lm3';
/** WebDriver's code for the Control key. */
const CONTROL = '\uE009';
const BACKSPACE = '\uE003';

const field = (label: string) => `//input[@aria-label="${label}"]`;
const editor = `//*[@role="dialog" and @aria-label="Новый пароль"]`;
const card = (title: string) => `//article[@aria-label="${title}"]`;
const search = byRole('textbox', 'Поиск по названию, логину, сайту');

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

/** Clicks into the field and types there, key by key, as a person would. */
async function typeInto(selector: string, text: string) {
  await app.get(selector).click();
  await app.type(text);
}

/** Ctrl+V into whatever has focus: the window's own paste, from the system clipboard. */
async function paste() {
  await app.browser.action('key').down(CONTROL).down('v').up('v').up(CONTROL).perform();
}

/** Empties the focused field as a person would: select all, then delete. */
async function clearFocused() {
  await app.browser
    .action('key')
    .down(CONTROL)
    .down('a')
    .up('a')
    .up(CONTROL)
    .down(BACKSPACE)
    .up(BACKSPACE)
    .perform();
}

/** The database file and its write-ahead log, as bytes: everything the app has put on disk. */
function databaseBytes(): Buffer {
  const parts = [app.dbFile, `${app.dbFile}-wal`].filter((file) => existsSync(file));
  return Buffer.concat(parts.map((file) => readFileSync(file)));
}

describe('the password vault in the real window', () => {
  it('is set up, locked and unlocked with the master password, and a copied password pastes back, then leaves the clipboard', async () => {
    await app.goto('/passwords');
    await app.get(byRole('heading', 'Хранилище паролей')).waitForDisplayed({ timeout: 15_000 });
    await typeInto(field('Мастер-пароль'), MASTER_PASSWORD);
    await typeInto(field('Повторите мастер-пароль'), MASTER_PASSWORD);
    await app.get(byRole('button', 'Создать хранилище')).click();

    await app.get(byRole('button', 'Новый пароль')).waitForDisplayed({ timeout: 15_000 });
    await app.get(byRole('button', 'Новый пароль')).click();
    await app.get(editor).waitForDisplayed();
    await typeInto(inside(editor, field('Название')), 'Банк');
    await typeInto(inside(editor, field('Логин')), 'me@example.com');
    await typeInto(inside(editor, field('Пароль')), PASSWORD);
    await app.get(inside(editor, byRole('button', 'Сохранить'))).click();
    await app.waitForGone(editor);
    await app.get(card('Банк')).waitForDisplayed();

    // What is stored is ciphertext: neither the password nor the login nor the title shows in the row,
    // nor anywhere in the database file and its log, and the master password is kept nowhere.
    const stored = app.storedRows<{ data: string }>('SELECT data FROM credentials WHERE deleted_at IS NULL');
    expect(stored).toHaveLength(1);
    for (const secret of [PASSWORD, 'me@example.com', 'Банк']) {
      expect(stored[0]?.data, secret).not.toContain(secret);
    }
    const bytes = databaseBytes();
    expect(bytes.length).toBeGreaterThan(0);
    for (const secret of [PASSWORD, MASTER_PASSWORD, 'me@example.com']) {
      expect(bytes.includes(Buffer.from(secret)), secret).toBe(false);
    }

    await app.get(byRole('button', 'Заблокировать')).click();
    await app.get(byRole('heading', 'Пароли заблокированы')).waitForDisplayed();
    expect(await app.get(card('Банк')).isExisting()).toBe(false);
    // The field has the focus as the lock screen opens; Enter unlocks.
    await app.type(`${MASTER_PASSWORD}\n`);
    await app.get(card('Банк')).waitForDisplayed({ timeout: 15_000 });

    const copy = inside(card('Банк'), byRole('button', 'Копировать пароль'));
    await app.get(copy).click();
    await app.get(inside(card('Банк'), byRole('button', 'Скопировано'))).waitForDisplayed();
    const copiedAt = Date.now();

    // Pasted as a user would: into the vault's own search field, with Ctrl+V.
    await app.get(search).click();
    await paste();
    await expect.poll(() => app.get(search).getValue()).toBe(PASSWORD);
    // Search never looks at passwords: the card holding it is not found by it.
    await app.waitForGone(card('Банк'));
    await app.screenshot('vault');

    // Thirty seconds after the copy the password is wiped from the clipboard: a paste then gives nothing.
    await clearFocused();
    await expect.poll(() => app.get(search).getValue()).toBe('');
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, copiedAt + 31_000 - Date.now())));
    await app.get(search).click();
    await paste();
    // Give the paste time to land, then read what it left.
    await new Promise((resolve) => setTimeout(resolve, 500));
    expect(await app.get(search).getValue()).toBe('');
    // Pasting itself still works: a login copied now comes back whole, and it is not wiped.
    await app.get(inside(card('Банк'), byRole('button', 'Копировать логин'))).click();
    await app.get(search).click();
    await paste();
    await expect.poll(() => app.get(search).getValue()).toBe('me@example.com');
    await app.get(card('Банк')).waitForDisplayed();
    app.expectNoProblems();
  });
});
