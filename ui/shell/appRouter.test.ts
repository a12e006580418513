// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';

describe('the router at start', () => {
  beforeEach(() => {
    vi.resetModules();
  });

  it.each([
    ['no address', '', '/today'],
    ['an empty fragment', '#', '/today'],
    ['the root', '#/', '/today'],
    ['a page of its own', '#/notes?folder=f1', '/notes'],
  ])('%s: starts ready, at %s → %s', async (_, hash, expected) => {
    window.history.replaceState(null, '', `/${hash}`);
    const entries = window.history.length;
    const { appRouter } = await import('./appRouter');
    const { state } = appRouter();
    // Ready before any loader runs, so the first render already draws the page.
    expect(state.initialized).toBe(true);
    expect(state.location.pathname).toBe(expected);
    // Taking the place of the nameless address: Back does not lead to it.
    expect(window.history.length).toBe(entries);
  });
});
