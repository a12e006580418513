import type { Database } from '../data';
import { seedBoards } from '../testing/kanbanSeeds';
import { expect, test } from './fixtures';
import { answerDialog, openRoute, pageFaults } from './boardsHelpers';

test.use({ colorScheme: 'light' });

interface StoredChart {
  nodes: {
    id: string;
    position: { x: number; y: number };
    data: { shape: string; label: string; color: string | null };
  }[];
  edges: { source: string; target: string; sourceHandle: string; targetHandle: string; label?: string }[];
  viewport?: { x: number; y: number; zoom: number };
}

async function storedData(db: Database, id: string): Promise<string> {
  const rows = await db.select<{ data: string }>('SELECT data FROM boards WHERE id = $1', [id]);
  return rows[0]?.data ?? '';
}

async function storedChart(db: Database, id: string): Promise<StoredChart | null> {
  const text = await storedData(db, id);
  return text === '' ? null : (JSON.parse(text) as StoredChart);
}

test.describe('the flowchart board', () => {
  test('a new chart shows the hint and a disabled layout button, and a chart it cannot read stays empty; neither writes', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/boards/fresh', async () => {
      await seedBoards(db, [
        { id: 'fresh', kind: 'diagram', title: 'Пустая схема' },
        { id: 'broken', kind: 'diagram', title: 'Чужая схема' },
      ]);
      await db.execute('UPDATE boards SET data = $1 WHERE id = $2', ['{"elements":[1]}', 'broken']);
    });

    await expect(page.getByText('Добавьте блок на панели слева вверху.', { exact: false })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Выровнять' })).toBeDisabled();
    await expect(page.locator('.nv-diagram')).toBeVisible();
    // Longer than the save delay: opening alone must leave the stored text alone.
    await page.waitForTimeout(1_000);
    expect(await storedData(db, 'fresh')).toBe('');

    await page.goto(new URL('/#/boards/broken', page.url()).href);
    await expect(page.getByRole('textbox', { name: 'Название доски' })).toHaveValue('Чужая схема');
    await expect(page.getByTestId('board-body')).toBeVisible();
    await expect(page.locator('.nv-diagram')).toHaveCount(0);
    await page.waitForTimeout(1_000);
    expect(await storedData(db, 'broken')).toBe('{"elements":[1]}');
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('blocks added from the panel cascade in a cycle of five and are stored, also when the board is left at once', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/boards/chart', () =>
      seedBoards(db, [{ id: 'chart', kind: 'diagram', title: 'Схема найма' }]),
    );
    const shapes = ['Начало / конец', 'Действие', 'Условие', 'Ввод / вывод', 'Действие', 'Условие'];
    for (const name of shapes) await page.getByRole('button', { name: `Добавить: ${name}` }).click();
    await expect(page.locator('.react-flow__node')).toHaveCount(6);
    await expect(page.getByRole('button', { name: 'Выровнять' })).toBeEnabled();

    await expect.poll(async () => (await storedChart(db, 'chart'))?.nodes.length).toBe(6);
    const chart = await storedChart(db, 'chart');
    const nodes = chart?.nodes ?? [];
    expect(nodes.map((node) => node.data.shape)).toEqual([
      'terminal',
      'process',
      'decision',
      'data',
      'process',
      'decision',
    ]);
    expect(nodes.every((node) => node.data.color === null)).toBe(true);
    // Each addition steps 24 px down and right; the sixth lands where the first did, centre for centre.
    const centreX = (index: number, width: number) => (nodes[index]?.position.x ?? NaN) + width / 2;
    expect(centreX(1, 170) - centreX(0, 150)).toBe(24);
    const centreY = (index: number, height: number) => (nodes[index]?.position.y ?? NaN) + height / 2;
    expect(centreY(1, 64) - centreY(0, 56)).toBe(24);
    expect([centreX(5, 160), centreY(5, 110)]).toEqual([centreX(0, 150), centreY(0, 56)]);
    expect(chart?.viewport).toEqual({ x: 0, y: 0, zoom: 1 });

    // Leaving well inside the save delay still writes the last block.
    await page.getByRole('button', { name: 'Добавить: Действие' }).click();
    await expect(page.locator('.react-flow__node')).toHaveCount(7);
    await page.getByRole('button', { name: 'Назад' }).click();
    await expect(page.getByRole('heading', { name: 'Доски' })).toBeVisible();
    // Well under the delay: a write that waited for it would miss this check.
    await expect.poll(async () => (await storedChart(db, 'chart'))?.nodes.length, { timeout: 400 }).toBe(7);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('the toolbar of a block and the shape picker change its shape and colour and delete it', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const page = await openRoute(openApp, '/boards/chart', () =>
      seedBoards(db, [{ id: 'chart', kind: 'diagram', title: 'Схема' }]),
    );
    await page.getByRole('button', { name: 'Все фигуры' }).click();
    const picker = page.getByRole('menu', { name: 'Фигуры' });
    await expect(picker.getByRole('menuitemradio')).toHaveCount(13);
    await picker.getByRole('menuitemradio', { name: 'Комментарий' }).click();
    await expect(picker).toBeHidden();
    // A new block opens in editing; Escape keeps its default text and shows the toolbar.
    await page.getByRole('textbox', { name: 'Текст блока' }).press('Escape');
    await expect
      .poll(async () => (await storedChart(db, 'chart'))?.nodes[0]?.data)
      .toEqual({
        shape: 'note',
        label: 'Комментарий',
        color: '#ffc53d',
      });

    await page.getByRole('button', { name: 'Сменить фигуру' }).click();
    await expect(page.getByRole('menuitemradio', { name: 'Комментарий' })).toHaveAttribute(
      'aria-checked',
      'true',
    );
    await page.getByRole('menuitemradio', { name: 'Условие' }).click();
    await page.getByRole('button', { name: '#e5484d' }).click();
    await expect(page.getByRole('button', { name: '#e5484d' })).toHaveAttribute('aria-pressed', 'true');
    await expect
      .poll(async () => (await storedChart(db, 'chart'))?.nodes[0]?.data)
      .toEqual({
        shape: 'decision',
        label: 'Комментарий',
        color: '#e5484d',
      });
    await page.getByRole('button', { name: 'Без цвета' }).click();
    await expect.poll(async () => (await storedChart(db, 'chart'))?.nodes[0]?.data.color).toBeNull();

    await page.getByRole('button', { name: 'Удалить блок' }).click();
    await expect(page.locator('.react-flow__node')).toHaveCount(0);
    await expect.poll(async () => (await storedChart(db, 'chart'))?.nodes).toEqual([]);
    expect(pageFaults(pageProblems)).toEqual([]);
  });

  test('connectors: one per pair of points, a drop on empty canvas makes a joined block, labels are trimmed', async ({
    openApp,
    hostDatabase,
    pageProblems,
  }) => {
    const db = await hostDatabase();
    const block = (id: string, x: number, label: string) => ({
      id,
      position: { x, y: 0 },
      width: 170,
      height: 64,
      data: { shape: 'process', label, color: null },
    });
    const chart = {
      nodes: [block('a', 0, 'Первый'), block('b', 300, 'Второй')],
      edges: [],
      viewport: { x: 40, y: 120, zoom: 1 },
    };
    const page = await openRoute(openApp, '/boards/chart', async () => {
      await seedBoards(db, [{ id: 'chart', kind: 'diagram', title: 'Схема' }]);
      await db.execute('UPDATE boards SET data = $1 WHERE id = $2', [JSON.stringify(chart), 'chart']);
    });
    // A stored view is taken as it is, not fitted to the blocks.
    await expect(page.locator('.react-flow__viewport')).toHaveAttribute(
      'style',
      /transform: translate\(40px, 120px\) scale\(1\)/,
    );

    const handle = (id: string, side: string) =>
      page.locator(`.react-flow__node[data-id="${id}"] .nv-handle[data-handleid="${side}"]`);
    const connect = async (
      from: ReturnType<typeof handle>,
      to: { x: number; y: number } | ReturnType<typeof handle>,
    ) => {
      await page.locator('.react-flow__node[data-id="a"]').hover();
      const start = await from.boundingBox();
      if (!start) throw new Error('no start point');
      await page.mouse.move(start.x + start.width / 2, start.y + start.height / 2);
      await page.mouse.down();
      let target = to as { x: number; y: number };
      if (!('x' in to)) {
        const box = await to.boundingBox();
        if (!box) throw new Error('no end point');
        target = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      }
      await page.mouse.move(target.x, target.y, { steps: 10 });
      await page.mouse.up();
    };
    await connect(handle('a', 'right'), handle('b', 'left'));
    await connect(handle('a', 'right'), handle('b', 'left'));
    await expect(page.locator('.react-flow__edge')).toHaveCount(1);

    const below = await page.locator('.react-flow__node[data-id="a"]').boundingBox();
    if (!below) throw new Error('no block');
    await connect(handle('a', 'bottom'), { x: below.x + below.width / 2, y: below.y + 260 });
    await expect(page.locator('.react-flow__node')).toHaveCount(3);
    await page.getByRole('textbox', { name: 'Текст блока' }).press('Enter');
    await expect
      .poll(async () => {
        const stored = await storedChart(db, 'chart');
        const made = stored?.nodes.find((node) => !['a', 'b'].includes(node.id));
        return [
          made?.data.label,
          stored?.edges.map(({ source, target, sourceHandle, targetHandle }) => [
            source,
            target === made?.id ? 'new' : target,
            sourceHandle,
            targetHandle,
          ]),
        ];
      })
      .toEqual([
        'Действие',
        [
          ['a', 'b', 'right', 'left'],
          ['a', 'new', 'bottom', 'top'],
        ],
      ]);

    const firstEdge = page.locator('.react-flow__edge').first();
    await firstEdge.dblclick({ force: true });
    await answerDialog(page, 'Сохранить', '  да  ');
    await expect.poll(async () => (await storedChart(db, 'chart'))?.edges[0]?.label).toBe('да');
    await firstEdge.dblclick({ force: true });
    await answerDialog(page, 'Сохранить', '   ');
    await expect.poll(async () => (await storedChart(db, 'chart'))?.edges[0]).not.toHaveProperty('label');

    // Delete inside a block's text edits the text; the block stays.
    await page.locator('.react-flow__node[data-id="b"]').dblclick();
    const field = page.getByRole('textbox', { name: 'Текст блока' });
    await field.press('End');
    await field.press('Backspace');
    await field.press('Home');
    await field.press('Delete');
    await field.press('Enter');
    await expect(page.locator('.react-flow__node')).toHaveCount(3);
    await expect
      .poll(async () => (await storedChart(db, 'chart'))?.nodes.find((n) => n.id === 'b')?.data.label)
      .toBe('торо');

    await page.getByRole('button', { name: 'Выровнять' }).click();
    await page.getByRole('menuitem', { name: 'Сверху вниз' }).click();
    await expect
      .poll(async () => {
        const stored = await storedChart(db, 'chart');
        return (
          stored?.nodes.every(
            ({ position }) => Number.isInteger(position.x) && Number.isInteger(position.y),
          ) && stored.nodes.some(({ position }) => position.y > 0)
        );
      })
      .toBe(true);
    expect(pageFaults(pageProblems)).toEqual([]);
  });
});
