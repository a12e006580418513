import type { Locator, Page } from '@playwright/test';
import type { Database } from '../data';
import { encryptText, importDataKey, newDataKeyBytes, rawRecord } from '../vault/vaultCrypto';
import { expect, test } from './fixtures';

const MASTER_PASSWORD = 'надёжный мастер-пароль';
const STRONG_PASSWORD = 'Zq4$wE8!rT6y-Lm3';

async function openPasswords(openApp: () => Promise<Page>): Promise<Page> {
  const page = await openApp();
  await page.setViewportSize({ width: 1280, height: 800 });
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
  await page.goto(new URL('/#/passwords', page.url()).href);
  return page;
}

const heading = (page: Page) => page.getByRole('heading', { level: 1, name: /^Пароли/ });
const masterField = (page: Page) => page.getByLabel('Мастер-пароль', { exact: true });
const editor = (page: Page) => page.getByRole('dialog', { name: /пароль$/ });
const card = (page: Page, title: string) => page.getByRole('article', { name: title, exact: true });

async function createProtected(page: Page) {
  await masterField(page).fill(MASTER_PASSWORD);
  await page.getByLabel('Повторите мастер-пароль').fill(MASTER_PASSWORD);
  await page.getByRole('button', { name: 'Создать хранилище' }).click();
  await expect(heading(page)).toBeVisible();
}

async function createUnprotected(page: Page) {
  await page.getByRole('button', { name: 'Продолжить без мастер-пароля' }).click();
  const question = page.getByRole('dialog', { name: 'Хранить пароли без защиты?' });
  await question.getByRole('button', { name: 'Без мастер-пароля' }).click();
  await expect(heading(page)).toBeVisible();
}

interface NewCredential {
  title?: string;
  login: string;
  password: string;
  site?: string;
  /** Extra fields, by the name of their kind in the "Добавить поле" menu. */
  extra?: { kind: 'Текст' | 'Скрытое поле'; label: string; value: string }[];
}

async function fillEditor(form: Locator, credential: NewCredential) {
  if (credential.title) await form.getByLabel('Название', { exact: true }).fill(credential.title);
  await form.getByLabel('Логин', { exact: true }).fill(credential.login);
  await form.getByLabel('Пароль', { exact: true }).fill(credential.password);
  if (credential.site) await form.getByLabel('Сайт', { exact: true }).fill(credential.site);
  for (const field of credential.extra ?? []) {
    await form.getByRole('button', { name: 'Добавить поле' }).click();
    await form.page().getByRole('menuitem', { name: field.kind }).click();
    await form.getByLabel('Название поля').last().fill(field.label);
    await form.getByLabel(field.label, { exact: true }).fill(field.value);
  }
}

async function addCredential(page: Page, credential: NewCredential) {
  await page.getByRole('button', { name: 'Новый пароль' }).click();
  await fillEditor(editor(page), credential);
  await editor(page).getByRole('button', { name: 'Сохранить' }).click();
  await expect(editor(page)).toHaveCount(0);
}

/** A vault without a master password holding `count` credentials "Сервис 000", "Сервис 001", …. */
async function seedUnprotectedVault(db: Database, count: number) {
  const keyBytes = newDataKeyBytes();
  const record = rawRecord(keyBytes);
  const key = await importDataKey(keyBytes);
  const now = Date.now();
  await db.execute(
    'INSERT INTO vault (id, salt, iterations, wrapped_key, created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $5)',
    ['main', record.salt, record.iterations, record.wrappedKey, now],
  );
  for (let i = 0; i < count; i++) {
    const title = `Сервис ${String(i).padStart(3, '0')}`;
    const data = JSON.stringify({
      title,
      login: 'ivan',
      password: `x7#Lq9vT!mR2-${String(i)}`,
      fields: [],
      notes: '',
    });
    await db.execute('INSERT INTO credentials (id, data, created_at, updated_at) VALUES ($1, $2, $3, $3)', [
      `c${String(i)}`,
      await encryptText(key, data),
      now,
    ]);
  }
}

test.use({ colorScheme: 'light' });

test.describe('passwords', () => {
  test('set-up refuses a short master password; a wrong one on the lock screen is refused and cleared', async ({
    openApp,
    pageProblems,
  }) => {
    const page = await openPasswords(openApp);
    await expect(page.getByRole('heading', { name: 'Хранилище паролей' })).toBeVisible();
    await expect(masterField(page)).toBeFocused();

    await masterField(page).fill('1234567');
    await page.getByLabel('Повторите мастер-пароль').fill('1234567');
    await page.getByRole('button', { name: 'Создать хранилище' }).click();
    await expect(page.getByRole('alert')).toHaveText('Мастер-пароль — не короче 8 символов');
    await masterField(page).fill('12345678');
    await expect(page.getByRole('alert')).toHaveCount(0);
    await page.getByRole('button', { name: 'Создать хранилище' }).click();
    await expect(page.getByRole('alert')).toHaveText('Пароли не совпадают');

    await createProtected(page);
    await expect(page.getByRole('heading', { name: 'Паролей пока нет' })).toBeVisible();
    await addCredential(page, { title: 'Банк', login: 'me@example.com', password: STRONG_PASSWORD });

    await page.getByRole('button', { name: 'Заблокировать' }).click();
    await expect(page.getByRole('heading', { name: 'Пароли заблокированы' })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Разблокировать' })).toBeDisabled();

    await masterField(page).fill('неверный пароль');
    await page.getByRole('button', { name: 'Разблокировать' }).click();
    await expect(page.getByRole('alert')).toHaveText('Неверный мастер-пароль');
    await expect(masterField(page)).toHaveValue('');

    // "Создать" → "Пароль" while locked: the editor opens once the vault is.
    await page.goto(new URL('/#/passwords?new=1', page.url()).href);
    await masterField(page).fill(MASTER_PASSWORD);
    await expect(page.getByRole('alert')).toHaveCount(0);
    await masterField(page).press('Enter');
    await expect(editor(page)).toBeVisible();
    await expect(page).toHaveURL(/#\/passwords$/);
    await editor(page).press('Escape');
    await expect(card(page, 'Банк')).toBeVisible();
    expect(pageProblems).toEqual([]);
  });

  test('repeated and weak passwords are flagged, and search never looks at secrets', async ({ openApp }) => {
    const page = await openPasswords(openApp);
    await createUnprotected(page);
    await expect(page.getByText('Пароли не защищены мастер-паролем', { exact: false })).toBeVisible();

    await addCredential(page, {
      title: 'Почта',
      login: 'ivan@example.com',
      password: STRONG_PASSWORD,
      site: 'www.mail.example.com/inbox',
      extra: [{ kind: 'Текст', label: 'Договор', value: 'номер-сорок-два' }],
    });
    await addCredential(page, {
      login: 'ivan',
      password: STRONG_PASSWORD,
      site: 'www.shop.example.com/login',
      extra: [{ kind: 'Скрытое поле', label: 'Кодовое слово', value: 'черепаха' }],
    });

    const banner = page.getByRole('status').filter({ hasText: 'со слабым или повторяющимся паролем' });
    await expect(banner).toContainText('2 записи со слабым или повторяющимся паролем');
    for (const title of ['Почта', 'shop.example.com']) {
      await expect(card(page, title).getByText('Повтор', { exact: true })).toBeVisible();
    }
    // Named by its host: no link line repeats it. The titled one shows its host under the title.
    await expect(
      card(page, 'shop.example.com').getByRole('button', { name: 'shop.example.com' }),
    ).toHaveCount(0);
    await expect(card(page, 'Почта').getByRole('button', { name: 'mail.example.com' })).toBeVisible();
    await expect(card(page, 'Почта')).toContainText('1 поле: Договор');

    // The link opens in the system browser through the host, with "https://" put in front.
    const opened: string[] = [];
    await page.route(`**/ipc/${encodeURIComponent('plugin:opener|open_url')}`, async (route) => {
      opened.push((JSON.parse(route.request().postData() ?? '{}') as { url: string }).url);
      await route.fulfill({ status: 200, body: 'null' });
    });
    await card(page, 'Почта').getByRole('button', { name: 'mail.example.com' }).click();
    await expect.poll(() => opened).toEqual(['https://www.mail.example.com/inbox']);
    await expect(editor(page)).toHaveCount(0);

    await addCredential(page, { title: 'Роутер', login: 'admin', password: '12345678' });
    await expect(card(page, 'Роутер').getByText('Слабый', { exact: true })).toBeVisible();
    await expect(banner).toContainText('3 записи со слабым или повторяющимся паролем');
    await addCredential(page, { title: 'Облако', login: 'ivan', password: 'x7#Lq9vT!mR2-Kp' });
    await expect(heading(page)).toHaveText('Пароли4');

    await banner.getByRole('button', { name: 'Показать' }).click();
    await expect(page.getByRole('article')).toHaveCount(3);
    await banner.getByRole('button', { name: 'Показать все' }).click();
    await expect(page.getByRole('article')).toHaveCount(4);

    const search = page.getByRole('searchbox', { name: 'Поиск по названию, логину, сайту' });
    await search.fill('сорок');
    await expect(page.getByRole('article')).toHaveCount(1);
    await expect(card(page, 'Почта')).toBeVisible();
    for (const secret of ['черепаха', 'Zq4$wE8']) {
      await search.fill(secret);
      await expect(page.getByRole('heading', { name: 'Ничего не найдено' })).toBeVisible();
    }
  });

  test('"Создать" → "Пароль" opens the editor; it closes untouched at once, edited only when confirmed', async ({
    openApp,
  }) => {
    const page = await openPasswords(openApp);
    await createUnprotected(page);
    await page.getByRole('button', { name: 'Создать' }).click();
    await page.getByRole('menuitem', { name: 'Пароль' }).click();
    await expect(editor(page)).toBeVisible();
    await expect(page).toHaveURL(/#\/passwords$/);

    await editor(page).getByRole('button', { name: 'Сохранить' }).click();
    await expect(editor(page).getByRole('alert')).toHaveText('Логин и пароль обязательны');
    await editor(page).getByLabel('Пароль', { exact: true }).fill('только пароль');
    await editor(page).getByRole('button', { name: 'Сохранить' }).click();
    await expect(editor(page).getByRole('alert')).toHaveText('Логин и пароль обязательны');

    await editor(page).press('Escape');
    await expect(page.getByRole('dialog', { name: 'Закрыть без сохранения?' })).toBeVisible();
    await page
      .getByRole('dialog', { name: 'Закрыть без сохранения?' })
      .getByRole('button', { name: 'Отмена' })
      .click();
    await expect(editor(page)).toBeVisible();

    await editor(page).getByRole('button', { name: 'Сгенерировать пароль' }).click();
    const password = editor(page).getByLabel('Пароль', { exact: true });
    await expect(password).toHaveAttribute('type', 'text');
    await expect(password).toHaveValue(/^.{20}$/);
    await expect(editor(page).getByText('Очень надёжный')).toBeVisible();
    const first = await password.inputValue();
    await editor(page).getByLabel('Длина').fill('32');
    await expect(password).toHaveValue(/^.{32}$/);
    expect(await password.inputValue()).not.toBe(first);

    await editor(page).getByRole('button', { name: 'Закрыть' }).click();
    await page
      .getByRole('dialog', { name: 'Закрыть без сохранения?' })
      .getByRole('button', { name: 'Закрыть' })
      .click();
    await expect(editor(page)).toHaveCount(0);

    for (const close of ['Escape', 'Отмена'] as const) {
      await page.getByRole('button', { name: 'Новый пароль' }).click();
      if (close === 'Escape') await editor(page).press('Escape');
      else await editor(page).getByRole('button', { name: close }).click();
      await expect(page.getByRole('dialog')).toHaveCount(0);
    }
  });

  test('a master password set from the banner, then removed with the current one', async ({ openApp }) => {
    const page = await openPasswords(openApp);
    await createUnprotected(page);
    await addCredential(page, { title: 'Банк', login: 'me@example.com', password: STRONG_PASSWORD });
    await expect(page.getByRole('button', { name: 'Заблокировать' })).toHaveCount(0);

    await page.getByRole('button', { name: 'Установить пароль' }).click();
    const setDialog = page.getByRole('dialog', { name: 'Установить мастер-пароль' });
    await expect(setDialog.getByLabel('Новый мастер-пароль')).toBeFocused();
    await setDialog.getByLabel('Новый мастер-пароль').fill(MASTER_PASSWORD);
    await setDialog.getByLabel('Повторите новый').fill(`${MASTER_PASSWORD}!`);
    await setDialog.getByRole('button', { name: 'Установить' }).click();
    await expect(setDialog.getByRole('alert')).toHaveText('Пароли не совпадают');
    await setDialog.getByLabel('Повторите новый').fill(MASTER_PASSWORD);
    await setDialog.getByRole('button', { name: 'Установить' }).click();
    await expect(setDialog.getByRole('status')).toHaveText(
      'Готово. Пароли зашифрованы — хранилище будет закрываться само после 5 минут бездействия.',
    );
    await expect(setDialog.getByRole('button', { name: 'Отмена' })).toHaveCount(0);
    await setDialog.getByRole('button', { name: 'Закрыть' }).click();
    await expect(page.getByText('Пароли не защищены мастер-паролем', { exact: false })).toHaveCount(0);

    await page.getByRole('button', { name: 'Заблокировать' }).click();
    await masterField(page).fill(MASTER_PASSWORD);
    // The cards follow the page by a render; the empty state must not stand in for them meanwhile.
    await page.evaluate(() => {
      const seen = { empty: false };
      Object.assign(window, { emptyStateSeen: seen });
      new MutationObserver(() => {
        seen.empty ||= /Паролей пока нет|Ничего не найдено/.test(document.body.textContent);
      }).observe(document.body, { childList: true, subtree: true, characterData: true });
    });
    await page.getByRole('button', { name: 'Разблокировать' }).click();
    await expect(card(page, 'Банк')).toBeVisible();
    expect(
      await page.evaluate(
        () => (window as unknown as { emptyStateSeen: { empty: boolean } }).emptyStateSeen.empty,
      ),
    ).toBe(false);

    await page.getByRole('button', { name: 'Ещё' }).first().click();
    await expect(page.getByRole('menuitem')).toHaveText([
      'Сменить мастер-пароль',
      'Отключить мастер-пароль',
      'Заблокировать',
    ]);
    await page.getByRole('menuitem', { name: 'Отключить мастер-пароль' }).click();
    const removeDialog = page.getByRole('dialog', { name: 'Отключить мастер-пароль' });
    await expect(removeDialog.getByRole('button', { name: 'Отключить' })).toBeDisabled();
    await removeDialog.getByLabel('Текущий мастер-пароль').fill('не тот пароль');
    await removeDialog.getByRole('button', { name: 'Отключить' }).click();
    await page
      .getByRole('dialog', { name: 'Отключить мастер-пароль?' })
      .getByRole('button', { name: 'Отключить' })
      .click();
    await expect(removeDialog.getByRole('alert')).toHaveText('Текущий мастер-пароль введён неверно');

    await removeDialog.getByLabel('Текущий мастер-пароль').fill(MASTER_PASSWORD);
    await removeDialog.getByRole('button', { name: 'Отключить' }).click();
    await page
      .getByRole('dialog', { name: 'Отключить мастер-пароль?' })
      .getByRole('button', { name: 'Отключить' })
      .click();
    await expect(removeDialog.getByRole('status')).toHaveText(
      'Мастер-пароль отключён. Его можно снова установить в меню раздела.',
    );
    await removeDialog.getByRole('button', { name: 'Закрыть' }).click();
    await expect(page.getByRole('button', { name: 'Заблокировать' })).toHaveCount(0);

    await page.reload();
    await expect(card(page, 'Банк')).toBeVisible();
  });

  test('tags chosen in the editor are saved with the credential and filter the page', async ({ openApp }) => {
    const page = await openPasswords(openApp);
    await createUnprotected(page);
    await page.getByRole('button', { name: 'Новый пароль' }).click();
    await fillEditor(editor(page), { title: 'Почта', login: 'ivan', password: STRONG_PASSWORD });
    const tagInput = editor(page).getByPlaceholder('тег');
    await tagInput.fill('Работа');
    await tagInput.press('Enter');
    await expect(editor(page).getByText('Работа', { exact: true })).toBeVisible();
    await editor(page).getByRole('button', { name: 'Сохранить' }).click();
    await expect(editor(page)).toHaveCount(0);
    await addCredential(page, { title: 'Банк', login: 'ivan', password: 'x7#Lq9vT!mR2-Kp' });

    await expect(card(page, 'Почта').getByText('Работа', { exact: true })).toBeVisible();
    await page.getByRole('button', { name: 'Работа', exact: true }).click();
    await expect(page.getByRole('article')).toHaveCount(1);
    await expect(card(page, 'Почта')).toBeVisible();
  });

  test('a long list draws more cards as it is scrolled, and search reaches those not drawn yet', async ({
    openApp,
    hostDatabase,
  }) => {
    const page = await openApp();
    // Cards are drawn ahead of the scroll, well past the end of the view, before the user gets there.
    await page.setViewportSize({ width: 1280, height: 1400 });
    await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
    await seedUnprotectedVault(await hostDatabase(), 100);
    await page.goto(new URL('/#/passwords', page.url()).href);

    await expect(heading(page)).toHaveText('Пароли100');
    const drawnBeyondView = () =>
      page.evaluate(() => {
        const cards = document.querySelectorAll('article');
        const last = cards[cards.length - 1];
        const view = document.querySelector('main')?.getBoundingClientRect();
        return (
          last !== undefined && view !== undefined && last.getBoundingClientRect().bottom > view.bottom + 400
        );
      });
    await expect.poll(drawnBeyondView).toBe(true);
    const drawn = await page.getByRole('article').count();
    expect(drawn).toBeLessThan(100);
    await expect(async () => {
      await page.getByRole('article').last().scrollIntoViewIfNeeded();
      expect(await page.getByRole('article').count()).toBe(100);
    }).toPass();

    await page.getByRole('searchbox').fill('Сервис 099');
    await expect(page.getByRole('article')).toHaveCount(1);
  });

  test('a copied password leaves the clipboard after 30 seconds; a login copied meanwhile stays', async ({
    openApp,
    context,
  }) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await openPasswords(openApp);
    await page.clock.install();
    await page.reload();
    await createUnprotected(page);
    await addCredential(page, { title: 'Банк', login: 'me@example.com', password: STRONG_PASSWORD });
    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());

    await card(page, 'Банк').getByRole('button', { name: 'Копировать пароль' }).click();
    await expect(card(page, 'Банк').getByRole('button', { name: 'Скопировано' })).toBeVisible();
    expect(await clipboard()).toBe(STRONG_PASSWORD);
    await page.clock.runFor(29_000);
    expect(await clipboard()).toBe(STRONG_PASSWORD);
    await page.clock.runFor(1_000);
    await expect.poll(clipboard).toBe('');

    await card(page, 'Банк').getByRole('button', { name: 'Копировать пароль' }).click();
    await page.clock.runFor(10_000);
    await card(page, 'Банк').getByRole('button', { name: 'Копировать логин' }).click();
    await page.clock.runFor(40_000);
    expect(await clipboard()).toBe('me@example.com');
  });

  test('activity on another page keeps the vault open; six idle minutes lock it', async ({ openApp }) => {
    const page = await openPasswords(openApp);
    await page.clock.install();
    await page.reload();
    await createProtected(page);

    await page.getByRole('navigation', { name: 'Разделы' }).getByRole('link', { name: 'Заметки' }).click();
    await page.clock.runFor(4 * 60_000);
    await page.keyboard.press('Shift');
    await page.clock.runFor(4 * 60_000);
    await page.getByRole('navigation', { name: 'Разделы' }).getByRole('link', { name: 'Пароли' }).click();
    await expect(heading(page)).toBeVisible();

    await page.clock.runFor(6 * 60_000);
    await expect(page.getByRole('heading', { name: 'Пароли заблокированы' })).toBeVisible();
  });
});
