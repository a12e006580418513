import type { Page } from '@playwright/test';
import type { Database } from '../../data';
import { SHAPES, type ShapeKey } from '../../boards/diagram/shapes';
import { lcg } from '../../testing/notesSeed';
import { median } from '../../testing/sqliteShell';
import { expect, test } from '../fixtures';
import { installBenchHelpers, type BenchHelpers } from './benchHelpers';
import { DIAGRAM_HARNESS_PORT } from './diagram.config';

/*
 * A flowchart of 500 blocks and 700 connectors, in Chromium against the real host:
 * - open: from the boards page to the first frame in which every block is painted (the board's
 *   module, the stored text read over the host and parsed, the canvas drawing the blocks), and on
 *   to the frame in which every connector is drawn as well;
 * - layout: "Выровнять" → "Сверху вниз", from the click on the menu item to the first frame in
 *   which every block is painted at its new place;
 * against the reference: the same stored text laid out by the layout module alone, built for
 * production on a page of its own, earlier in the same page and run.
 */

const BLOCKS = 500;
const CONNECTORS = 700;
const ROUNDS = 7;
const HARNESS = `http://127.0.0.1:${String(DIAGRAM_HARNESS_PORT)}/`;

/** Mostly actions and conditions, as charts drawn by hand have them. */
const MIX: ShapeKey[] = [
  'process',
  'process',
  'process',
  'process',
  'decision',
  'decision',
  'data',
  'subprocess',
  'document',
  'database',
  'manualInput',
  'preparation',
  'delay',
  'connector',
  'note',
  'text',
  'terminal',
];
const WORDS =
  'проверить заявку согласовать счёт отправить клиенту склад оплата договор отчёт ждать ответ'.split(' ');

interface Chart {
  nodes: {
    id: string;
    position: { x: number; y: number };
    width: number;
    height: number;
    data: { shape: string; label: string; color: string | null };
  }[];
  edges: {
    id: string;
    source: string;
    target: string;
    sourceHandle: string;
    targetHandle: string;
    label?: string;
  }[];
  viewport: { x: number; y: number; zoom: number };
}

/**
 * Blocks on a loose grid as if placed by hand; connectors mostly run forward a few blocks, a tenth
 * back (loops), with "да" / "нет" on the first two out of each condition.
 */
function makeChart(): Chart {
  const random = lcg(23);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(random() * list.length)] as T;
  const nodes: Chart['nodes'] = [];
  for (let index = 0; index < BLOCKS; index++) {
    const shape = pick(MIX);
    const info = SHAPES[shape];
    const words = 1 + Math.floor(random() * 3);
    nodes.push({
      id: `b${String(index)}`,
      position: {
        x: (index % 20) * 240 + Math.floor(random() * 40),
        y: Math.floor(index / 20) * 170 + Math.floor(random() * 30),
      },
      width: info.width,
      height: info.height,
      data: {
        shape,
        label: Array.from({ length: words }, () => pick(WORDS)).join(' '),
        color: random() < 0.2 ? pick(['#e5484d', '#30a46c', '#0090ff', '#8e4ec6']) : info.color,
      },
    });
  }
  const edges: Chart['edges'] = [];
  const joined = new Set<string>();
  const outOfConditions = new Map<number, number>();
  const join = (source: number, target: number, back: boolean) => {
    const key = `${String(source)}>${String(target)}`;
    if (source === target || target < 0 || target >= BLOCKS || joined.has(key)) return;
    joined.add(key);
    const [sourceHandle, targetHandle] = back ? ['left', 'left'] : ['bottom', 'top'];
    const from = `b${String(source)}`;
    const to = `b${String(target)}`;
    const edge: Chart['edges'][number] = {
      id: `e-${from}${sourceHandle}-${to}${targetHandle}`,
      source: from,
      target: to,
      sourceHandle,
      targetHandle,
    };
    if (nodes[source]?.data.shape === 'decision') {
      const count = outOfConditions.get(source) ?? 0;
      outOfConditions.set(source, count + 1);
      if (count < 2) edge.label = count === 0 ? 'да' : 'нет';
    }
    edges.push(edge);
  };
  for (let index = 1; index < BLOCKS; index++)
    join(index - 1 - Math.floor(random() * Math.min(index, 6)), index, false);
  while (edges.length < CONNECTORS) {
    const source = Math.floor(random() * BLOCKS);
    if (random() < 0.1) join(source, source - 2 - Math.floor(random() * 20), true);
    else join(source, source + 2 + Math.floor(random() * 12), false);
  }
  return { nodes, edges, viewport: { x: 40, y: 40, zoom: 0.5 } };
}

async function storedText(db: Database): Promise<string> {
  const rows = await db.select<{ data: string }>("SELECT data FROM boards WHERE id = 'big'");
  return rows[0]?.data ?? '';
}

/** From the boards page to every block painted, then to every connector drawn too. */
async function timeOpen(page: Page): Promise<{ blocks: number; connectors: number }> {
  return page.evaluate(
    async ({ blocks, connectors }) => {
      const { painted } = (window as unknown as { benchHelpers: BenchHelpers }).benchHelpers;
      const start = performance.now();
      location.hash = '#/boards/big';
      await painted(() => {
        const shown = document.querySelectorAll<HTMLElement>('.react-flow__node');
        return (
          shown.length === blocks &&
          Array.from(shown).every(
            (node) => node.style.visibility !== 'hidden' && node.querySelector('.nv-shape'),
          )
        );
      });
      const blocksPainted = performance.now() - start;
      await painted(() => document.querySelectorAll('.react-flow__edge path').length >= connectors);
      return { blocks: blocksPainted, connectors: performance.now() - start };
    },
    { blocks: BLOCKS, connectors: CONNECTORS },
  );
}

/**
 * "Сверху вниз" clicked in the open menu, to the frame in which every block stands where the layout
 * alone put it. The click's own handling (which runs the layout) is reported apart.
 */
async function timeLayout(
  page: Page,
  expected: [string, { x: number; y: number }][],
): Promise<{ handler: number; painted: number }> {
  await page.getByRole('button', { name: 'Выровнять' }).click();
  await expect(page.getByRole('menuitem', { name: 'Сверху вниз' })).toBeVisible();
  return page.evaluate(async (expected) => {
    const { painted } = (window as unknown as { benchHelpers: BenchHelpers }).benchHelpers;
    const target = new Map(expected);
    const item = Array.from(document.querySelectorAll<HTMLElement>('[role="menuitem"]')).find(
      (element) => element.textContent === 'Сверху вниз',
    );
    if (!item) throw new Error('no menu item');
    const start = performance.now();
    item.click();
    const handler = performance.now() - start;
    await painted(() =>
      Array.from(document.querySelectorAll<HTMLElement>('.react-flow__node')).every((node) => {
        const place = target.get(node.dataset.id ?? '');
        const match = /translate\(([-\d.e]+)px, ([-\d.e]+)px\)/.exec(node.style.transform);
        return (
          place !== undefined &&
          match !== null &&
          Math.abs(Number(match[1]) - place.x) < 0.5 &&
          Math.abs(Number(match[2]) - place.y) < 0.5
        );
      }),
    );
    return { handler, painted: performance.now() - start };
  }, expected);
}

function print(text: string): void {
  process.stdout.write(`${text}\n`);
}

const ms = (value: number) => `${value.toFixed(1)} ms`;
const all = (values: number[]) => values.map((value) => value.toFixed(0)).join(' ');

test('a flowchart of 500 blocks and 700 connectors: opening and "Сверху вниз" against the layout alone', async ({
  page,
  openApp,
  hostDatabase,
}) => {
  const chart = makeChart();
  const text = JSON.stringify(chart);
  expect([chart.nodes.length, chart.edges.length]).toEqual([BLOCKS, CONNECTORS]);
  await page.setViewportSize({ width: 1440, height: 900 });

  // The layout module alone on the same stored text; the first call also compiles it.
  await page.goto(HARNESS);
  const alone: number[] = [];
  let expected: [string, { x: number; y: number }][] = [];
  for (let round = 0; round <= ROUNDS; round++) {
    const result = await page.evaluate(
      (text) =>
        (
          window as unknown as {
            benchLayout: (
              text: string,
              direction: 'TB',
            ) => { elapsed: number; positions: [string, { x: number; y: number }][] };
          }
        ).benchLayout(text, 'TB'),
      text,
    );
    if (round > 0) alone.push(result.elapsed);
    expected = result.positions;
  }

  const db = await hostDatabase();
  await openApp();
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible({ timeout: 30_000 });
  const now = Date.now();
  await db.execute(
    "INSERT INTO boards (id, kind, title, data, created_at, updated_at) VALUES ('big', 'diagram', 'Большая схема', $1, $2, $2)",
    [text, now],
  );
  await page.goto(new URL('/#/boards', page.url()).href);
  await page.reload();
  await installBenchHelpers(page);

  const blocks: number[] = [];
  const connectors: number[] = [];
  const handlers: number[] = [];
  const layouts: number[] = [];
  for (let round = 0; round <= ROUNDS; round++) {
    await page.evaluate(() => {
      location.hash = '#/boards';
    });
    await expect(page.locator('.board-tile')).toHaveCount(1);
    await db.execute("UPDATE boards SET data = $1 WHERE id = 'big'", [text]);
    const open = await timeOpen(page);
    const layout = await timeLayout(page, expected);
    // The first round also loads the board's module and compiles the canvas and the layout.
    if (round > 0) {
      blocks.push(open.blocks);
      connectors.push(open.connectors);
      handlers.push(layout.handler);
      layouts.push(layout.painted);
    }
    // The layout's save lands before the board is left and the stored text is put back.
    await expect.poll(() => storedText(db), { timeout: 20_000 }).not.toBe(text);
  }

  const reference = median(alone);
  const layout = median(layouts);
  const open = median(blocks);
  print(
    `\n${String(BLOCKS)} blocks, ${String(CONNECTORS)} connectors, medians of ${String(ROUNDS)} rounds:\n` +
      `  layout module alone ("Сверху вниз" on the stored text): ${ms(reference)} (reference; ${all(alone)})\n` +
      `  open the board to every block painted: ${ms(open)} (${(open / reference).toFixed(2)}× the layout alone; ` +
      `target 1,000 ms; ${all(blocks)})\n` +
      `  open the board to every connector drawn as well: ${ms(median(connectors))} (${all(connectors)})\n` +
      `  "Сверху вниз" to the moved blocks painted: ${ms(layout)} (${(layout / reference).toFixed(2)}× the layout ` +
      `alone; target 2×; ${all(layouts)})\n` +
      `    of which the click's own handling, the layout included: ${ms(median(handlers))} (${all(handlers)})\n`,
  );
});
