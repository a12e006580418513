import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppWindow, byRole } from './appWindow';

interface StoredChart {
  nodes: { id: string; position: { x: number; y: number }; data: { shape: string; label: string } }[];
  edges: { source: string; target: string; sourceHandle: string; targetHandle: string }[];
}

const hasClass = (name: string) => `contains(concat(" ", normalize-space(@class), " "), " ${name} ")`;
const NODES = `//div[${hasClass('react-flow__node')}]`;
const EDGES = `//*[${hasClass('react-flow__edge')}]`;
const node = (id: string) => `//div[${hasClass('react-flow__node')} and @data-id="${id}"]`;
const handle = (id: string, side: string) =>
  `${node(id)}//*[${hasClass('nv-handle')} and @data-handleid="${side}"]`;
const blockText = '//textarea[@aria-label="Текст блока"]';

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

const storedChart = (): StoredChart | null => {
  const text = app.storedRows<{ data: string }>("SELECT data FROM boards WHERE id = 'chart'")[0]?.data ?? '';
  return text === '' ? null : (JSON.parse(text) as StoredChart);
};

/** The centre of the element, whether or not it is shown yet: the points appear only under the pointer. */
async function centreOf(selector: string) {
  const element = app.get(selector);
  await element.waitForExist();
  const { x, y, width, height } = await app.browser.getElementRect((await element.getElement()).elementId);
  return { x: Math.round(x + width / 2), y: Math.round(y + height / 2) };
}

/** Rests the pointer on `hover` first, then presses at `from`, moves to `to` in small steps and lets go. */
async function drag(
  hover: { x: number; y: number },
  from: { x: number; y: number },
  to: { x: number; y: number },
) {
  const pointer = app.browser.action('pointer', { parameters: { pointerType: 'mouse' } });
  pointer.move({ ...hover, origin: 'viewport' }).pause(200);
  pointer.move({ ...from, origin: 'viewport', duration: 50 }).down({ button: 0 });
  // A block follows the pointer from where its drag began, past a small threshold, as under a hand;
  // a first step of tens of pixels would be lost to it.
  pointer.move({ x: from.x + 2, y: from.y, origin: 'viewport', duration: 20 });
  const steps = 16;
  for (let step = 1; step <= steps; step++) {
    pointer.move({
      x: Math.round(from.x + ((to.x - from.x) * step) / steps),
      y: Math.round(from.y + ((to.y - from.y) * step) / steps),
      origin: 'viewport',
      duration: 20,
    });
  }
  pointer.up({ button: 0 });
  await pointer.perform();
}

describe('a flowchart in the real window', () => {
  it('blocks added from the panel are named, moved and joined by a connector dragged between their points', async () => {
    const now = Date.now();
    await app.execute(
      "INSERT INTO boards (id, kind, title, data, created_at, updated_at) VALUES ('chart', 'diagram', 'Схема найма', '', $1, $1)",
      [now],
    );
    await app.goto('/boards/chart');
    await app.get('//div[contains(@class, "nv-diagram")]').waitForDisplayed({ timeout: 30_000 });

    // A new block opens with its text selected and focused: typing replaces it, Enter keeps it;
    // Escape keeps the shape's own text.
    await app.get(byRole('button', 'Добавить: Действие')).click();
    await app.get(blockText).waitForDisplayed();
    await app.type('Заявка\n');
    await app.waitForGone(blockText);
    await app.get(byRole('button', 'Добавить: Условие')).click();
    await app.get(blockText).waitForDisplayed();
    await app.type('\uE00C');
    await app.waitForGone(blockText);

    await expect
      .poll(() => storedChart()?.nodes.map((block) => block.data.label))
      .toEqual(['Заявка', 'Условие?']);
    const [first, second] = storedChart()?.nodes ?? [];
    if (!first || !second) throw new Error('the blocks were not stored');
    expect([first.data.shape, second.data.shape]).toEqual(['process', 'decision']);

    // The second block lands over the first: it is dragged well clear to the right.
    const grabbed = await centreOf(`${node(second.id)}//*[${hasClass('nv-shape-label')}]`);
    await drag(grabbed, grabbed, { x: grabbed.x + 320, y: grabbed.y });
    await expect
      .poll(() => {
        const moved = storedChart()?.nodes.find((block) => block.id === second.id);
        return moved ? moved.position.x - second.position.x : NaN;
      })
      .toBeGreaterThan(300);

    await drag(
      await centreOf(node(first.id)),
      await centreOf(handle(first.id, 'right')),
      await centreOf(handle(second.id, 'left')),
    );
    await expect.poll(async () => (await app.getAll(EDGES).getElements()).length).toBe(1);
    await expect
      .poll(() =>
        storedChart()?.edges.map(({ source, target, sourceHandle, targetHandle }) => ({
          source,
          target,
          sourceHandle,
          targetHandle,
        })),
      )
      .toEqual([{ source: first.id, target: second.id, sourceHandle: 'right', targetHandle: 'left' }]);
    expect(storedChart()?.nodes.length).toBe(2);
    expect((await app.getAll(NODES).getElements()).length).toBe(2);
    await app.screenshot('diagram');
    app.expectNoProblems();
  });
});
