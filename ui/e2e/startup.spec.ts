import { MIGRATIONS } from '../data';
import { expectedSchemaObjects, SCHEMA_OBJECTS_QUERY } from '../testing/schema';
import { expect, test } from './fixtures';

const FAILURE_HEADING = 'Не удалось открыть базу данных';

test.describe('start-up on an empty application directory', () => {
  test('shows the app and leaves a fully migrated database', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const page = await openApp();

    await expect(page.getByTestId('app-root')).toBeVisible();
    await expect(page).toHaveTitle('Noctavo');
    await expect(page.getByRole('heading', { name: FAILURE_HEADING })).toHaveCount(0);

    const db = await hostDatabase();
    expect(await db.select(SCHEMA_OBJECTS_QUERY)).toEqual(expectedSchemaObjects());
    expect(await db.select('SELECT version FROM schema_migrations ORDER BY version')).toEqual(
      MIGRATIONS.map(({ version }) => ({ version })),
    );
    expect(await db.select("SELECT count(*) AS n FROM meta WHERE key = 'device_id'")).toEqual([{ n: 1 }]);
    expect(pageProblems, 'nothing was blocked by the content security policy or failed').toEqual([]);
  });

  test('draws the start page in its first frame', async ({ page, openApp }) => {
    // Whether the start page was in the document when the page reported its first frame: a
    // redirect rendered after the frame mounted would have drawn an empty page in the frame first.
    await page.addInitScript((mark) => {
      // eslint-disable-next-line no-console -- the page reports its first frame on the console
      const debug = console.debug.bind(console);
      // eslint-disable-next-line no-console -- read the report where the page writes it
      console.debug = (...args: unknown[]) => {
        if (String(args[0]).startsWith(mark)) {
          document.documentElement.dataset.firstFrame = document.querySelector('.today-page')
            ? 'start page'
            : 'empty';
        }
        debug(...args);
      };
    }, 'start-page-painted');
    await openApp();
    await expect(page.locator('html')).toHaveAttribute('data-first-frame', 'start page');
    await expect(page).toHaveURL(/#\/today$/);
  });

  test('serves a document whose policy admits everything it loads', async ({
    openApp,
    host,
    pageProblems,
  }) => {
    const page = await openApp();
    await expect(page.getByTestId('app-root')).toBeVisible();

    const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
    expect(policy).toContain("default-src 'none'");
    expect(policy).toContain("object-src 'none'");
    expect(await page.locator('html').getAttribute('lang')).toBe('ru');
    expect(await page.locator('link[rel="icon"]').getAttribute('href')).toBe('/favicon.svg');
    expect((await page.request.get(`${host.baseUrl}/favicon.svg`)).status()).toBe(200);
    expect(pageProblems).toEqual([]);
  });
});

test.describe('start-up when the database cannot be opened', () => {
  test.use({ appDirFolders: ['noctavo.db'] });

  test('shows only the failure screen with the host error', async ({ openApp, host, pageProblems }) => {
    const page = await openApp();

    const heading = page.getByRole('heading', { level: 1, name: FAILURE_HEADING });
    await expect(heading).toBeVisible();

    const hostError = await page.request.post(
      `${host.baseUrl}/ipc/${encodeURIComponent('plugin:sql|load')}`,
      {
        data: JSON.stringify({ db: 'sqlite:noctavo.db' }),
        headers: { 'Content-Type': 'text/plain;charset=UTF-8', 'X-Noctavo-Token': host.token },
      },
    );
    expect(hostError.status()).toBe(400);
    const errorText = await hostError.text();
    expect(errorText).not.toBe('');
    await expect(page.locator('pre')).toContainText(errorText);
    await expect(page.getByTestId('app-root')).toHaveCount(0);
    await expect(page.locator('#root > *')).toHaveCount(1);
    expect(pageProblems.some((problem) => problem.includes(errorText))).toBe(true);
  });
});
