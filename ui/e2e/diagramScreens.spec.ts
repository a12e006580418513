import { mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Locator } from '@playwright/test';
import { SHAPES, type ShapeKey } from '../boards/diagram/shapes';
import { seedBoards } from '../testing/kanbanSeeds';
import { openRoute, pageFaults } from './boardsHelpers';
import { expect, test } from './fixtures';

const SCREENSHOTS = path.resolve(import.meta.dirname, '../../build/screenshots');

/** A block of its shape's default size, placed by its centre. */
function block(
  id: string,
  shape: ShapeKey,
  label: string,
  x: number,
  y: number,
  color: string | null = null,
) {
  const { width, height } = SHAPES[shape];
  return {
    id,
    position: { x: x - width / 2, y: y - height / 2 },
    width,
    height,
    data: { shape, label, color },
  };
}

function edge(source: string, sourceHandle: string, target: string, targetHandle: string, label?: string) {
  return {
    id: `e-${source}${sourceHandle}-${target}${targetHandle}`,
    source,
    target,
    sourceHandle,
    targetHandle,
    ...(label ? { label } : {}),
  };
}

const GREEN = '#30a46c';
const ORANGE = '#f76b15';
const BLUE = '#0090ff';
const VIOLET = '#8e4ec6';

// An order taken, checked against the stock and paid for: every shape once, in a snake of rows.
const [X0, X1, X2, X3, X4] = [100, 350, 600, 850, 1100];
const [Y0, Y1, Y2] = [50, 230, 400];
const CHART = {
  nodes: [
    block('start', 'terminal', 'Начало', X0, Y0, GREEN),
    block('entry', 'manualInput', 'Ввод заказа', X1, Y0),
    block('client', 'data', 'Данные клиента', X2, Y0),
    block('check', 'preparation', 'Проверка склада', X3, Y0),
    block('stock', 'database', 'Склад', X4, Y0, BLUE),
    block('inStock', 'decision', 'Всё в наличии?', X3, Y1, ORANGE),
    block('wait', 'delay', 'Ждём поставку', X4, Y1),
    block('pack', 'process', 'Собрать заказ', X2, Y1),
    block('pay', 'subprocess', 'Оплата', X1, Y1, VIOLET),
    block('invoice', 'document', 'Счёт и накладная', X0, Y1),
    block('end', 'terminal', 'Конец', X0, Y2, GREEN),
    block('refused', 'connector', 'А', X1, Y2),
    block('caption', 'text', 'А — возврат денег, лист 2', X2, Y2),
    block('remark', 'note', 'Поставки приходят по вторникам', X3, Y2, '#ffc53d'),
  ],
  edges: [
    edge('start', 'right', 'entry', 'left'),
    edge('entry', 'right', 'client', 'left'),
    edge('client', 'right', 'check', 'left'),
    edge('stock', 'left', 'check', 'right', 'остатки'),
    edge('check', 'bottom', 'inStock', 'top'),
    edge('inStock', 'left', 'pack', 'right', 'да'),
    edge('inStock', 'right', 'wait', 'left', 'нет'),
    edge('wait', 'top', 'stock', 'bottom', 'поставка'),
    edge('pack', 'left', 'pay', 'right'),
    edge('pay', 'left', 'invoice', 'right', 'оплачен'),
    edge('pay', 'bottom', 'refused', 'top', 'отказ'),
    edge('invoice', 'bottom', 'end', 'top'),
  ],
  viewport: { x: 40, y: 150, zoom: 1 },
};

async function boxOf(locator: Locator) {
  const box = await locator.boundingBox();
  if (!box) throw new Error('not on screen');
  return box;
}

type Box = Awaited<ReturnType<typeof boxOf>>;

const overlap = (a: Box, b: Box) =>
  a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

for (const theme of ['light', 'dark'] as const) {
  test.describe(`flowchart screenshot, ${theme}`, () => {
    test.use({ colorScheme: theme, locale: 'ru-RU' });

    test(`a chart of every shape with labelled connectors, ${theme}`, async ({
      openApp,
      hostDatabase,
      pageProblems,
    }) => {
      const db = await hostDatabase();
      const page = await openRoute(openApp, '/boards/order', async () => {
        await seedBoards(db, [{ id: 'order', kind: 'diagram', title: 'Обработка заказа' }]);
        await db.execute('UPDATE boards SET data = $1 WHERE id = $2', [JSON.stringify(CHART), 'order']);
      });
      await page.setViewportSize({ width: 1600, height: 900 });
      const nodes = page.locator('.react-flow__node');
      await expect(nodes).toHaveCount(CHART.nodes.length);
      await expect(page.locator('.react-flow__edge')).toHaveCount(CHART.edges.length);
      const labels = page.locator('.react-flow__edge-textwrapper');
      await expect(labels).toHaveCount(CHART.edges.filter((one) => 'label' in one).length);
      await expect(page.locator('.react-flow')).toHaveClass(new RegExp(`\\b${theme}\\b`));

      await page.evaluate(() => document.fonts.ready);
      await page.mouse.move(0, 0);
      mkdirSync(SCREENSHOTS, { recursive: true });
      await page.screenshot({ path: path.join(SCREENSHOTS, `diagram-${theme}.png`) });

      // What is on screen must read: no block over another, no connector label over a block, all in view.
      const area = await boxOf(page.locator('.nv-diagram'));
      const blocks = await Promise.all((await nodes.all()).map(boxOf));
      const labelBoxes = await Promise.all((await labels.all()).map(boxOf));
      for (const [index, one] of blocks.entries()) {
        expect(one.x >= area.x && one.y >= area.y).toBe(true);
        expect(one.x + one.width <= area.x + area.width && one.y + one.height <= area.y + area.height).toBe(
          true,
        );
        for (const other of blocks.slice(index + 1)) expect(overlap(one, other)).toBe(false);
        for (const label of labelBoxes) expect(overlap(one, label)).toBe(false);
      }
      for (const chrome of ['.nv-diagram-panel', '.react-flow__minimap', '.react-flow__controls']) {
        const box = await boxOf(page.locator(chrome));
        for (const one of blocks) expect(overlap(one, box)).toBe(false);
      }

      expect(pageFaults(pageProblems)).toEqual([]);
    });
  });
}
