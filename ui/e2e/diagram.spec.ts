import type { Database } from '../data';
import { seedBoards } from '../testing/kanbanSeeds';
import { expect, test } from './fixtures';
import { openRoute, pageFaults } from './boardsHelpers';

test.use({ colorScheme: 'light' });

interface StoredChart {
  nodes: { id: string; position: { x: number; y: number }; data: { shape: string; color: string | null } }[];
  edges: unknown[];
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
});
