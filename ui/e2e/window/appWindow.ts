import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { inject } from 'vitest';
import { remote } from 'webdriverio';
import { endGroup } from '../../testing/virtualDisplay';
import { inkShare } from '../../testing/pngInk';
import { quietUpdateAddress } from '../../testing/quietUpdates';

/*
 * The real window driven through WebKitWebDriver: each window runs on a fresh application
 * directory, under the display the stage's global set-up started. WebKitWebDriver starts the app
 * itself, as the binary of its capabilities, and echoes the app's output, which is where the
 * host's complaints and (with NOCTAVO_CONSOLE=1) the page's console end up.
 */

const UI_DIR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const APP = process.env.NOCTAVO_BIN ?? path.resolve(UI_DIR, '../build/bin/noctavo');
const SCREENSHOTS = path.resolve(UI_DIR, '../build/screenshots');
const DRIVER = '/usr/bin/WebKitWebDriver';
const APP_ID = 'app.noctavo.desktop';
/** WebDriver's code for the Enter key. */
const ENTER = '\uE007';

export type Browser = Awaited<ReturnType<typeof remote>>;

/** What WebKitWebDriver starts for a session: the program and every argument it gets. */
interface WebKitCapabilities {
  'webkitgtk:browserOptions': { binary: string; args: string[] };
}

/** Lines of the app's output that mean something went wrong in the page or in the host. */
const PROBLEM = /CONSOLE (?:\w+ )?ERROR|^noctavo: /;

/** A fresh home for one app: its application directory and WebKit's own folders. */
export function scratchHome() {
  const root = mkdtempSync(path.join(tmpdir(), 'noctavo-window-'));
  const configHome = path.join(root, 'config');
  mkdirSync(configHome);
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    DISPLAY: inject('display'),
    GDK_BACKEND: 'x11',
    XDG_CONFIG_HOME: configHome,
    XDG_DATA_HOME: path.join(root, 'data'),
    XDG_CACHE_HOME: path.join(root, 'cache'),
    WEBKIT_DISABLE_DMABUF_RENDERER: '1',
    NOCTAVO_CONSOLE: '1',
  };
  return { root, dbFile: path.join(configHome, APP_ID, 'noctavo.db'), env };
}

function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      server.close(() => {
        if (address && typeof address === 'object') resolve(address.port);
        else reject(new Error('no port was assigned'));
      });
    });
  });
}

async function waitForDriver(port: number, driver: ChildProcess): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${String(driver.exitCode)}`);
    try {
      if ((await fetch(`http://127.0.0.1:${port}/status`)).ok) return;
    } catch {
      // Not listening yet.
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('WebKitWebDriver did not answer within 10 s');
}

/** WebKitWebDriver on a port of its own, with the app's output collected line by line. */
export class Driver {
  /** Everything the driver and the app it started printed, in order. */
  readonly output: string[] = [];

  private constructor(
    readonly port: number,
    private readonly process: ChildProcess,
  ) {
    for (const stream of [process.stdout, process.stderr]) {
      if (stream) createInterface({ input: stream }).on('line', (line) => this.output.push(line));
    }
  }

  static async start(env: NodeJS.ProcessEnv): Promise<Driver> {
    const port = await freePort();
    // A group of its own: the app it starts joins it, and ending the group ends both.
    const child = spawn(DRIVER, [`--port=${port}`], {
      env,
      detached: true,
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const driver = new Driver(port, child);
    try {
      await waitForDriver(port, child);
    } catch (error) {
      await driver.stop();
      throw error;
    }
    return driver;
  }

  /**
   * A session on the app, started with `args`; WebKitWebDriver passes nothing else. Benchmarks
   * name another WebKitGTK browser as `binary` for a page to set the app against.
   */
  session(args: string[], options: { timeout?: number; binary?: string } = {}): Promise<Browser> {
    const capabilities: WebdriverIO.Capabilities & WebKitCapabilities = {
      // Classic WebDriver only: the flows need nothing of BiDi, which WebdriverIO would ask for.
      'wdio:enforceWebDriverClassic': true,
      'webkitgtk:browserOptions': { binary: options.binary ?? APP, args },
    };
    return remote({
      hostname: '127.0.0.1',
      port: this.port,
      path: '/',
      logLevel: 'silent',
      connectionRetryCount: 0,
      connectionRetryTimeout: options.timeout ?? 60_000,
      waitforTimeout: 10_000,
      capabilities,
    });
  }

  problems(): string[] {
    return this.output.filter((line) => PROBLEM.test(line));
  }

  stop(): Promise<void> {
    return endGroup(this.process);
  }
}

function quoted(text: string): string {
  if (text.includes('"')) throw new Error(`names with double quotes are not supported: ${text}`);
  return `"${text}"`;
}

const ROLE_TESTS: Record<string, string> = {
  button: 'self::button or @role="button"',
  link: 'self::a[@href] or @role="link"',
  textbox:
    '(self::input and (not(@type) or @type="text" or @type="search")) or self::textarea or @role="textbox"',
  navigation: 'self::nav or @role="navigation"',
  heading: 'self::h1 or self::h2 or self::h3 or self::h4 or @role="heading"',
  dialog: 'self::dialog or @role="dialog"',
};

/**
 * An XPath for elements of `role` whose accessible name is `name`: its aria-label, else the text
 * of its aria-labelledby target, else its own text. A simplified take on the accessible name,
 * enough for this app's labels; relative, so it also works below another element.
 */
export function byRole(role: string, name?: string): string {
  const roleTest = ROLE_TESTS[role] ?? `@role=${quoted(role)}`;
  // An explicit role of another kind wins over the element's own.
  const explicit = ROLE_TESTS[role] ? ` and (not(@role) or @role=${quoted(role)})` : '';
  if (name === undefined) return `.//*[(${roleTest})${explicit}]`;
  const n = quoted(name);
  const nameTest =
    `@aria-label=${n}` +
    ` or (not(@aria-label) and @aria-labelledby and normalize-space(id(@aria-labelledby))=${n})` +
    ` or (not(@aria-label) and not(@aria-labelledby) and normalize-space(.)=${n})`;
  return `.//*[(${roleTest})${explicit} and (${nameTest})]`;
}

function collapse(text: unknown): string {
  return typeof text === 'string' ? text.replace(/\s+/g, ' ').trim() : '';
}

/** `selector` (relative, as `byRole` gives) looked for only below the elements `scope` finds. */
export function inside(scope: string, selector: string): string {
  return `${scope}${selector.replace(/^\./, '')}`;
}

/** One driven window of the app, on its own application directory. */
export class AppWindow {
  private constructor(
    readonly browser: Browser,
    readonly driver: Driver,
    private readonly home: ReturnType<typeof scratchHome>,
  ) {}

  /**
   * Starts the app under WebKitWebDriver and waits until the frame is drawn. Its update checks go
   * to a loopback manifest that offers nothing, unless `env` names another address.
   */
  static async open(env: NodeJS.ProcessEnv = {}): Promise<AppWindow> {
    const home = scratchHome();
    Object.assign(home.env, { NOCTAVO_UPDATE_URL: await quietUpdateAddress() }, env);
    return AppWindow.start(home);
  }

  /** Ends this app and starts it again on the same application directory, as a user's next start. */
  async restart(): Promise<AppWindow> {
    try {
      await this.browser.deleteSession();
    } finally {
      await this.driver.stop();
    }
    return AppWindow.start(this.home);
  }

  private static async start(home: ReturnType<typeof scratchHome>): Promise<AppWindow> {
    const driver = await Driver.start(home.env);
    let browser: Browser;
    try {
      browser = await driver.session(['--automation']);
    } catch (error) {
      await driver.stop();
      rmSync(home.root, { recursive: true, force: true });
      throw error;
    }
    const window = new AppWindow(browser, driver, home);
    await window.get(byRole('button', 'Меню')).waitForDisplayed({ timeout: 30_000 });
    return window;
  }

  /** Where the app keeps its database, read straight from the file in checks. */
  get dbFile(): string {
    return this.home.dbFile;
  }

  get(selector: string) {
    return this.browser.$(selector);
  }

  getAll(selector: string) {
    return this.browser.$$(selector);
  }

  /**
   * Waits until nothing matches the XPath `selector`, asked of the page itself: the driver's own
   * lookup can find an element as it is being removed and then fail with a stale handle.
   */
  async waitForGone(selector: string, timeout = 10_000): Promise<void> {
    await this.browser.waitUntil(
      () =>
        this.browser.execute(
          (xpath) =>
            document.evaluate(`count(${xpath})`, document, null, XPathResult.NUMBER_TYPE, null)
              .numberValue === 0,
          selector,
        ),
      { timeout, timeoutMsg: `still on the page: ${selector}` },
    );
  }

  /**
   * The text of the first element `selector` finds, spaces collapsed: its textContent, as
   * Playwright's text checks read it. WebKit's driver gives no rendered text for some visible
   * elements (the note rows of the windowed list, the image that follows a dragging pointer).
   */
  async text(selector: string): Promise<string> {
    const element = this.get(selector);
    await element.waitForExist();
    return collapse(await element.getProperty('textContent'));
  }

  /** The texts of every element `selector` finds, as `text` reads them; none found, none given. */
  async texts(selector: string): Promise<string[]> {
    const texts: string[] = [];
    for (const element of await this.getAll(selector).getElements()) {
      texts.push(collapse(await element.getProperty('textContent')));
    }
    return texts;
  }

  /** The app's own route: the hash path, such as "/notes". */
  async route(): Promise<string> {
    return new URL(await this.browser.getUrl()).hash.slice(1);
  }

  /** Goes to a route of the app as its links do: by the hash, without reloading the page. */
  async goto(route: string): Promise<void> {
    await this.browser.execute((hash: string) => {
      window.location.hash = hash;
    }, route);
    await this.browser.waitUntil(async () => (await this.route()) === route);
  }

  /** Types into whatever has focus, one key press per character ("\n" is Enter), as a person would. */
  async type(text: string): Promise<void> {
    const keys = this.browser.action('key');
    for (const character of text) {
      const key = character === '\n' ? ENTER : character;
      keys.down(key).up(key);
    }
    await keys.perform();
  }

  /** The viewport point at `fraction` of the element's height, halfway across. */
  async pointIn(selector: string, fraction = 0.5): Promise<{ x: number; y: number }> {
    const element = this.get(selector);
    await element.waitForDisplayed();
    const { elementId } = await element.getElement();
    const { x, y, width, height } = await this.browser.getElementRect(elementId);
    return { x: Math.round(x + width / 2), y: Math.round(y + height * fraction) };
  }

  /**
   * Presses the mouse on `source`, moves past the drag's activation distance, then to `fraction`
   * of the target's height, in steps; the button stays down until `release`.
   */
  async dragOver(source: string, target: string, fraction = 0.5): Promise<void> {
    const from = await this.pointIn(source);
    const to = await this.pointIn(target, fraction);
    const pointer = this.browser.action('pointer', { parameters: { pointerType: 'mouse' } });
    pointer.move({ ...from, origin: 'viewport' }).down({ button: 0 });
    pointer.move({ x: from.x, y: from.y + 8, origin: 'viewport', duration: 50 });
    const steps = 10;
    for (let step = 1; step <= steps; step++) {
      pointer.move({
        x: Math.round(from.x + ((to.x - from.x) * step) / steps),
        y: Math.round(from.y + 8 + ((to.y - from.y - 8) * step) / steps),
        origin: 'viewport',
        duration: 20,
      });
    }
    await pointer.perform(true);
  }

  async release(): Promise<void> {
    await this.browser
      .action('pointer', { parameters: { pointerType: 'mouse' } })
      .up({ button: 0 })
      .perform();
  }

  /**
   * A host command sent from the page over the reply channel, as the interface sends it: the
   * window's own transport, with nothing of the test's in between.
   */
  async invokeHost<T>(command: string, args: object): Promise<T> {
    const reply = await this.browser.execute(
      async (message: string) => {
        const handler = (
          window as {
            webkit?: { messageHandlers?: { noctavo?: { postMessage(m: string): Promise<unknown> } } };
          }
        ).webkit?.messageHandlers?.noctavo;
        if (!handler) throw new Error('the reply channel is missing');
        return String(await handler.postMessage(message));
      },
      JSON.stringify({ cmd: command, args }),
    );
    return JSON.parse(reply) as T;
  }

  /** Runs one statement on the app's database through the host, as seeding. */
  async execute(query: string, values: (string | number | null)[] = []): Promise<void> {
    const db = await this.invokeHost<string>('plugin:sql|load', { db: 'sqlite:noctavo.db' });
    await this.invokeHost('plugin:sql|execute', { db, query, values });
  }

  /** Rows read straight from the database file, by the sqlite3 shell: what is really stored. */
  storedRows<T>(query: string): T[] {
    const output = execFileSync('sqlite3', ['-readonly', '-json', this.dbFile, query], { encoding: 'utf8' });
    return (output.trim() === '' ? [] : JSON.parse(output)) as T[];
  }

  /** The page's console errors and the host's complaints so far. */
  problems(): string[] {
    return this.driver.problems();
  }

  /**
   * How much of the element is painted (see `inkShare`): the DOM can hold text that the engine
   * leaves unpainted, which no text or layout check sees.
   */
  async inkIn(selector: string): Promise<number> {
    const element = this.get(selector);
    await element.waitForDisplayed();
    const { elementId } = await element.getElement();
    const shot = await this.whilePresenting(() => this.browser.takeElementScreenshot(elementId));
    return inkShare(Buffer.from(shot, 'base64'));
  }

  /** Fails with every console error and host complaint written out, not a truncated summary. */
  expectNoProblems(): void {
    const problems = this.problems();
    if (problems.length > 0) {
      throw new Error(`console errors and host complaints:\n${problems.join('\n')}`);
    }
  }

  async screenshot(name: string): Promise<void> {
    mkdirSync(SCREENSHOTS, { recursive: true });
    await this.whilePresenting(() =>
      this.browser.saveScreenshot(path.join(SCREENSHOTS, `window-${name}.png`)),
    );
  }

  /**
   * Runs `shoot` while the page presents a frame each frame. WebKit's driver takes a shot from the
   * next frame the page presents, and a page at rest presents none: a few seconds after the last
   * change, the shot would wait forever. An empty element, restyled each frame, keeps them coming.
   */
  private async whilePresenting<T>(shoot: () => Promise<T>): Promise<T> {
    await this.browser.execute(() => {
      const tick = document.createElement('div');
      tick.id = 'window-check-frames';
      tick.style.cssText = 'position: fixed; left: 0; top: 0; width: 1px; height: 1px; pointer-events: none';
      document.body.append(tick);
      let frame = 0;
      const restyle = () => {
        if (!tick.isConnected) return;
        tick.style.opacity = frame++ % 2 === 0 ? '0.01' : '0';
        requestAnimationFrame(restyle);
      };
      requestAnimationFrame(restyle);
    });
    try {
      return await shoot();
    } finally {
      await this.browser.execute(() => {
        document.getElementById('window-check-frames')?.remove();
      });
    }
  }

  /** Ends the session, which closes the window and with it the app, then cleans up. */
  async close(): Promise<void> {
    try {
      await this.browser.deleteSession();
    } finally {
      await this.driver.stop();
      rmSync(this.home.root, { recursive: true, force: true });
    }
  }
}
