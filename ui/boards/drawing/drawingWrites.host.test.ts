import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, initDatabase, openDatabase } from '../../data';
import { clearKanbanTables, seedBoards } from '../../testing/kanbanSeeds';
import { deleteBoard, loadBoardData, renameBoard, saveBoardData } from '../boardRepository';
import { loadStoredBoardText } from '../boardRepository';
import { drawingWrites } from './drawingWrites';

const NOW = Date.UTC(2025, 2, 5, 9, 0);

beforeAll(async () => {
  await initDatabase(() => openDatabase('sqlite:drawing-writes.db'));
});

beforeEach(async () => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
  await clearKanbanTables(getDatabase());
  await seedBoards(getDatabase(), [{ id: 'd', kind: 'drawing' }]);
});

afterEach(() => {
  vi.useRealTimers();
});

/** A scene's text as segments: a head, shapes with separators, a large picture, a tail. */
const scene = (shapes: string[]) => [
  '{"elements": [',
  ...shapes.flatMap((shape, index) => (index === 0 ? [`"${shape}"`] : [',', `"${shape}"`])),
  '], "files": "',
  'data:image/png;base64,'.padEnd(50_000, 'A'),
  '"}',
];

/** Runs `step` and tells how many statements it sent. */
async function statementsOf(step: () => Promise<void>): Promise<number> {
  const execute = vi.spyOn(getDatabase(), 'execute');
  await step();
  const count = execute.mock.calls.length;
  execute.mockRestore();
  return count;
}

// The patch counts characters as SQLite does; Cyrillic takes two bytes and 😀 two UTF-16 units.
const CASES: [string, string[], string[]][] = [
  ['a shape added in the middle of a large text', scene(['прямоугольник']), scene(['прямоугольник', 'овал'])],
  ['a shape removed', scene(['a', 'b', 'c']), scene(['a', 'c'])],
  [
    'a change after characters outside the basic plane',
    ['😀😀 ', ...scene(['x'])],
    ['😀😀 ', ...scene(['y'])],
  ],
  ['two characters sharing their first unit', ['рисунок ', '😀', ' конец'], ['рисунок ', '😃', ' конец']],
  ['a character outside the basic plane inserted', ['a', 'b'], ['a', '😀', 'b']],
  ['the first text of a new drawing', [], scene(['первый'])],
  ['the same text again', scene(['a']), scene(['a'])],
  ['everything replaced', ['старый'], ['новый 🎨']],
];

describe.each([
  ['against the text as read', false],
  ['against the segments of the opened scene', true],
])('a drawing written %s', (_, adopted) => {
  it.each(CASES)('stores %s exactly, with one statement', async (_, previous, next) => {
    await saveBoardData('d', previous.join(''));
    const writes = drawingWrites('d', await loadStoredBoardText('d'));
    if (adopted) writes.adopt(previous);
    vi.setSystemTime(NOW + 5);

    expect(await statementsOf(() => writes.write(next))).toBe(1);
    expect(await loadStoredBoardText('d')).toEqual({ text: next.join(''), updatedAt: NOW + 5 });
  });
});

describe('drawing writes', () => {
  it('patches each save against the segments of the one before', async () => {
    await saveBoardData('d', scene(['a']).join(''));
    const writes = drawingWrites('d', await loadStoredBoardText('d'));
    // Segments that do not spell the stored text are not taken as it.
    writes.adopt(scene(['b']));
    for (const [step, shapes] of [['a', 'b'], ['a', 'b', 'c'], ['c']].entries()) {
      vi.setSystemTime(NOW + step + 1);
      expect(await statementsOf(() => writes.write(scene(shapes)))).toBe(1);
      expect(await loadBoardData('d')).toBe(scene(shapes).join(''));
    }
  });

  it.each([
    ['renamed since it was read', () => renameBoard('d', 'Другое')],
    [
      'written by another window with the same stamp',
      () => getDatabase().execute("UPDATE boards SET data = 'чужой текст' WHERE id = 'd'"),
    ],
  ])('writes the whole text when the board was %s', async (_, meanwhile) => {
    await saveBoardData('d', scene(['a']).join(''));
    const writes = drawingWrites('d', await loadStoredBoardText('d'));
    writes.adopt(scene(['a']));
    vi.setSystemTime(NOW + 1);
    await meanwhile();
    vi.setSystemTime(NOW + 2);

    expect(await statementsOf(() => writes.write(scene(['a', 'b'])))).toBe(2);
    expect(await loadStoredBoardText('d')).toEqual({ text: scene(['a', 'b']).join(''), updatedAt: NOW + 2 });
  });

  it('writes nothing to a deleted board, then stops trying', async () => {
    await saveBoardData('d', scene(['a']).join(''));
    const writes = drawingWrites('d', await loadStoredBoardText('d'));
    await deleteBoard('d');

    await writes.write(scene(['a', 'b']));
    expect(await loadBoardData('d')).toBe('');
    expect(await statementsOf(() => writes.write(scene(['a', 'b', 'c'])))).toBe(0);
  });
});
