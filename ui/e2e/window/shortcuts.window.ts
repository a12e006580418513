import { afterEach, beforeEach, expect, it } from 'vitest';
import { AppWindow, byRole } from './appWindow';

/** Each shortcut typed together with the text after it, and the body that must be stored. */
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
const ROUNDS = 3;

let app: AppWindow;

beforeEach(async () => {
  app = await AppWindow.open();
});

afterEach(async () => {
  await app.close();
});

it('shortcuts typed at once into new notes keep their text in the block they made', async () => {
  await app.goto('/notes');
  const typedNotes: { id: string; stored: string }[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    for (const { typed, stored } of SHORTCUTS) {
      const before = await app.route();
      await app.get(byRole('button', 'Создать')).click();
      await app.get(byRole('menuitem', 'Заметка')).click();
      await app.browser.waitUntil(async () => {
        const route = await app.route();
        return route !== before && /^\/notes\/[0-9a-f-]{36}$/.test(route);
      });
      const id = decodeURIComponent((await app.route()).slice('/notes/'.length));
      // The previous note's body stays on the page until the new note's replaces it.
      await app.get('.nv-editor > p.is-editor-empty').waitForExist();
      // Focused by the page, not by a click; the previous note's save is still waiting.
      await app.browser.execute(() => {
        document.querySelector<HTMLElement>('.nv-editor:has(> p.is-editor-empty)')?.focus();
      });
      await app.type(typed);
      typedNotes.push({ id, stored });
    }
  }
  await app.goto('/notes');

  const bodies = () =>
    new Map(
      app
        .storedRows<{ id: string; content: string }>('SELECT id, content FROM notes WHERE deleted_at IS NULL')
        // The empty paragraph kept after a closing block may be written as a blank line.
        .map(({ id, content }) => [id, content.replace(/\n+$/, '')]),
    );
  await expect.poll(() => bodies().get(typedNotes.at(-1)?.id ?? ''), { timeout: 10_000 }).toBeTruthy();
  const stored = bodies();
  expect(typedNotes.map(({ id }) => stored.get(id))).toEqual(typedNotes.map(({ stored: body }) => body));
  app.expectNoProblems();
});
