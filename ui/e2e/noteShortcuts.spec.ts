import type { Page } from '@playwright/test';
import type { Database } from '../data';
import { expect, test } from './fixtures';
import { openNotes } from './notesHelpers';

/**
 * Each shortcut typed together with the text after it, and the body that must be stored. The text
 * right after a shortcut is where a lagging caret shows: it lands in the paragraph the editor keeps
 * after a list, or before the text typed so far.
 */
const SHORTCUTS = [
  { typed: '- один', stored: '- один' },
  { typed: '1. один', stored: '1. один' },
  { typed: '> один', stored: '> один' },
  { typed: '[ ] один', stored: '- [ ] один' },
  { typed: '# один', stored: '# один' },
  { typed: '``` один', stored: '```\nодин\n```' },
  { typed: '---один', stored: '---\n\nодин' },
  { typed: '[[План]] один', stored: '[[План]] один' },
];
const ROUNDS = 20;

const emptyBody = (page: Page) => page.locator('.nv-editor:has(> p.is-editor-empty)');

async function openNewNote(page: Page): Promise<string> {
  const before = page.url();
  await page.getByRole('button', { name: 'Создать' }).click();
  await page.getByRole('menuitem', { name: 'Заметка' }).click();
  // Until the new note's page replaces it, the body on the page may be the previous note's.
  await page.waitForFunction(
    (previous) =>
      location.href !== previous &&
      /^#\/notes\/[0-9a-f-]{36}$/.test(location.hash) &&
      document.querySelector('.nv-editor > p.is-editor-empty') !== null,
    before,
  );
  return decodeURIComponent(new URL(page.url()).hash.slice('#/notes/'.length));
}

async function storedBody(db: Database, id: string): Promise<string> {
  const [row] = await db.select<{ content: string }>('SELECT content FROM notes WHERE id = $1', [id]);
  // The editor keeps an empty paragraph after a closing list, quote, heading or code block; whether
  // its blank line is written is the Markdown writer's concern, not this typing's.
  return (row?.content ?? '').replace(/\n+$/, '');
}

/**
 * Types every shortcut into a new note per round, the body focused by the page rather than by a
 * click, and lists each stored body that differs from what was typed.
 */
async function typeIntoNewNotes(page: Page, db: Database, leaveWhileSaving: boolean): Promise<string[]> {
  const typedNotes: { id: string; stored: string }[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    for (const { typed, stored } of SHORTCUTS) {
      const id = await openNewNote(page);
      await emptyBody(page).focus();
      await page.keyboard.type(typed);
      typedNotes.push({ id, stored });
      if (!leaveWhileSaving) {
        // Leaving writes the note at once; the next one opens only after that write is done.
        await page.evaluate(() => {
          location.hash = '#/notes';
        });
        await expect.poll(() => storedBody(db, id), { intervals: [20] }).not.toBe('');
      }
    }
  }
  await page.evaluate(() => {
    location.hash = '#/notes';
  });
  const last = typedNotes.at(-1)?.id ?? '';
  await expect.poll(() => storedBody(db, last)).not.toBe('');

  const wrong: string[] = [];
  for (const { id, stored } of typedNotes) {
    const body = await storedBody(db, id);
    if (body !== stored) wrong.push(`${JSON.stringify(stored)} stored as ${JSON.stringify(body)}`);
  }
  return wrong;
}

test.describe('shortcuts typed at full speed into a new note', () => {
  test.use({ colorScheme: 'light' });

  for (const { name, leaveWhileSaving } of [
    { name: 'after the previous note was saved', leaveWhileSaving: false },
    { name: 'right after leaving a note whose save was still pending', leaveWhileSaving: true },
  ]) {
    test(`keep the text in the block the shortcut made, ${name}`, async ({
      openApp,
      hostDatabase,
      pageProblems,
    }) => {
      test.setTimeout(240_000);
      const page = await openNotes(openApp);
      const db = await hostDatabase();

      const wrong = await typeIntoNewNotes(page, db, leaveWhileSaving);

      expect(wrong, `${wrong.length} of ${ROUNDS * SHORTCUTS.length} bodies`).toEqual([]);
      expect(pageProblems).toEqual([]);
    });
  }
});
