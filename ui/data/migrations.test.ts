import { describe, expect, it } from 'vitest';
import { MIGRATIONS, swapsSearchIndex } from './migrations';

const statements = MIGRATIONS.flatMap((m) => m.statements);

function createdTable(statement: string): string | undefined {
  return /^CREATE TABLE IF NOT EXISTS (\w+)/.exec(statement)?.[1];
}

describe('MIGRATIONS', () => {
  it('is a contiguous list of versions starting at 1', () => {
    expect(MIGRATIONS.map((m) => m.version)).toEqual(MIGRATIONS.map((_m, i) => i + 1));
  });

  it('only adds objects, each guarded so that a version can run twice, outside the index rebuilds', () => {
    // A rebuild swaps the search index in steps; its host test crashes it before each one.
    const rebuilds = MIGRATIONS.filter(swapsSearchIndex);
    const adding = MIGRATIONS.filter((m) => !swapsSearchIndex(m));
    expect(rebuilds.map((m) => m.version)).toEqual([5, 6]);
    for (const statement of adding.flatMap((m) => m.statements)) {
      expect(statement).toMatch(/^CREATE (TABLE|INDEX|VIRTUAL TABLE|TRIGGER) IF NOT EXISTS /);
      expect(statement).not.toMatch(/\b(DROP|ALTER)\b/i);
    }
  });

  it('indexes updated_at of every table that has it, except the single-row vault', () => {
    const tablesWithUpdatedAt = statements
      .filter((s) => s.includes('updated_at INTEGER NOT NULL'))
      .map(createdTable);
    const indexedTables = statements
      .map((s) => /^CREATE INDEX IF NOT EXISTS \w+ ON (\w+)\(updated_at\)$/.exec(s)?.[1])
      .filter((t) => t !== undefined);
    expect(tablesWithUpdatedAt.filter((t) => t !== 'vault').sort()).toEqual(indexedTables.sort());
  });
});
