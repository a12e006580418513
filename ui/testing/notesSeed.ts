import { newId, type Database, type SqlValue } from '../data';

/*
 * A large, deterministic notes database for the benchmarks: notes of about 1,200 characters with a
 * heading and a few wiki links, three tags each, 70 % of them in folders, 5 % pinned, 2 % trashed.
 */

export const SEED_TAGS = 20;
export const SEED_FOLDERS = 40;
const TAGS_PER_NOTE = 3;
const ROWS_PER_INSERT = 200;

const WORDS = (
  'заметка план встреча проект отчёт задача идея список неделя месяц вопрос ответ команда клиент ' +
  'срок бюджет договор письмо звонок черновик итог решение этап риск цель работа дом покупки'
).split(' ');

/** A deterministic generator, so every run seeds the same text. */
export function lcg(seed: number): () => number {
  let state = seed;
  return () => {
    // Math.imul keeps the product exact; a plain multiplication loses its low bits past 2^53 and
    // the sequence then falls into a cycle of a few thousand values.
    state = (Math.imul(state, 1103515245) + 12345) & 0x7fffffff;
    return state / 2147483648;
  };
}

function body(random: () => number): string {
  const words: string[] = [];
  let length = 0;
  while (length < 1200) {
    const word = WORDS[Math.floor(random() * WORDS.length)] ?? '';
    words.push(random() < 0.05 ? `[[${word}]]` : word);
    length += word.length + 1;
  }
  return `# ${words.slice(0, 3).join(' ')}\n\n${words.join(' ')}`;
}

async function insertRows(db: Database, table: string, columns: string[], rows: SqlValue[][]) {
  for (let start = 0; start < rows.length; start += ROWS_PER_INSERT) {
    const batch = rows.slice(start, start + ROWS_PER_INSERT);
    const tuples = batch.map(
      (_, r) => `(${columns.map((__, c) => `$${r * columns.length + c + 1}`).join(', ')})`,
    );
    await db.execute(
      `INSERT INTO ${table} (${columns.join(', ')}) VALUES ${tuples.join(', ')}`,
      batch.flat(),
    );
  }
}

/** Grows one database step by step: `grow(1000)` then `grow(10000)` seeds 10,000 notes in all. */
export class NotesSeeder {
  private readonly random = lcg(7);
  private readonly tagIds = Array.from({ length: SEED_TAGS }, () => newId());
  private readonly folderIds = Array.from({ length: SEED_FOLDERS }, () => newId());
  private seeded = -1;

  constructor(private readonly db: Database) {}

  async grow(total: number): Promise<void> {
    if (this.seeded < 0) await this.seedTagsAndFolders();
    const now = Date.now();
    const notes: SqlValue[][] = [];
    const joins: SqlValue[][] = [];
    for (let i = Math.max(this.seeded, 0); i < total; i++) {
      const id = newId();
      const random = this.random;
      const trashedAt = random() < 0.02 ? now - i : null;
      const folderId =
        random() < 0.7 ? (this.folderIds[Math.floor(random() * this.folderIds.length)] ?? null) : null;
      notes.push([
        id,
        folderId,
        `Заметка ${i}`,
        body(random),
        random() < 0.05 ? 1 : 0,
        trashedAt,
        now - i,
        now - i,
      ]);
      const first = Math.floor(random() * this.tagIds.length);
      for (let t = 0; t < TAGS_PER_NOTE; t++) {
        joins.push([id, this.tagIds[(first + t) % this.tagIds.length] ?? '', now, now]);
      }
    }
    await insertRows(
      this.db,
      'notes',
      ['id', 'folder_id', 'title', 'content', 'is_pinned', 'trashed_at', 'created_at', 'updated_at'],
      notes,
    );
    await insertRows(this.db, 'note_tags', ['note_id', 'tag_id', 'created_at', 'updated_at'], joins);
    this.seeded = total;
  }

  private async seedTagsAndFolders() {
    const now = Date.now();
    await insertRows(
      this.db,
      'tags',
      ['id', 'name', 'created_at', 'updated_at'],
      this.tagIds.map((id, i) => [id, `тег ${i}`, now, now]),
    );
    await insertRows(
      this.db,
      'folders',
      ['id', 'name', 'sort_order', 'created_at', 'updated_at'],
      this.folderIds.map((id, i) => [id, `Папка ${i}`, i * 1024, now, now]),
    );
    this.seeded = 0;
  }
}
