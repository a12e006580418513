import type { Page } from '@playwright/test';
import type { Database } from '../data';
import { expect } from './fixtures';

/** Rows written straight into the database, with times given in minutes before now. */
const MINUTE = 60_000;

export interface SeedNote {
  id: string;
  title: string;
  content?: string;
  folderId?: string;
  pinned?: boolean;
  /** Minutes before now. */
  created: number;
  updated: number;
  tags?: string[];
}

export interface SeedFolder {
  id: string;
  name: string;
  parentId?: string;
  order: number;
}

export async function seed(
  db: Database,
  folders: SeedFolder[],
  notes: SeedNote[],
  tags: [string, string][] = [],
) {
  const now = Date.now();
  for (const folder of folders) {
    await db.execute(
      'INSERT INTO folders (id, parent_id, name, sort_order, created_at, updated_at) VALUES ($1, $2, $3, $4, $5, $5)',
      [folder.id, folder.parentId ?? null, folder.name, folder.order, now],
    );
  }
  for (const [id, name] of tags) {
    await db.execute('INSERT INTO tags (id, name, created_at, updated_at) VALUES ($1, $2, $3, $3)', [
      id,
      name,
      now,
    ]);
  }
  for (const note of notes) {
    await db.execute(
      `INSERT INTO notes (id, folder_id, title, content, is_pinned, created_at, updated_at)
       VALUES ($1, $2, $3, $4, $5, $6, $7)`,
      [
        note.id,
        note.folderId ?? null,
        note.title,
        note.content ?? '',
        note.pinned ? 1 : 0,
        now - note.created * MINUTE,
        now - note.updated * MINUTE,
      ],
    );
    for (const tagId of note.tags ?? []) {
      await db.execute(
        'INSERT INTO note_tags (note_id, tag_id, created_at, updated_at) VALUES ($1, $2, $3, $3)',
        [note.id, tagId, now],
      );
    }
  }
}

export async function openNotes(openApp: () => Promise<Page>, route = '/notes'): Promise<Page> {
  const page = await openApp();
  await page.setViewportSize({ width: 1280, height: 760 });
  await expect(page.getByRole('button', { name: 'Меню' })).toBeVisible();
  await page.goto(new URL(`/#${route}`, page.url()).href);
  return page;
}

/** The notes list over a fresh database holding the given folders, notes and tags. */
export async function openSeeded(
  openApp: () => Promise<Page>,
  hostDatabase: () => Promise<Database>,
  ...rows: Parameters<typeof seed> extends [Database, ...infer Rest] ? Rest : never
): Promise<{ page: Page; db: Database }> {
  const page = await openNotes(openApp);
  const db = await hostDatabase();
  await seed(db, ...rows);
  await page.reload();
  return { page, db };
}

export function rowTitles(page: Page) {
  return page.getByRole('main').locator('.note-row .note-row-title');
}

export function noteRow(page: Page, title: string) {
  return page.getByRole('main').getByRole('link', { name: title, exact: true });
}

export function folderTree(page: Page) {
  return page.getByRole('navigation', { name: 'Разделы' });
}

export async function confirm(page: Page, label: string) {
  await page.getByRole('dialog').getByRole('button', { name: label, exact: true }).click();
  await expect(page.getByRole('dialog')).toHaveCount(0);
}

export async function answerPrompt(page: Page, text: string, confirmLabel: string) {
  const input = page.getByRole('dialog').getByRole('textbox');
  await input.fill(text);
  await confirm(page, confirmLabel);
}
