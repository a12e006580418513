// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest';

describe('the router at start', () => {
  beforeEach(() => {
    vi.resetModules();
  });

  async function startAt(hash: string) {
    window.history.replaceState(null, '', `/${hash}`);
    const entries = window.history.length;
    const { appRouter } = await import('./appRouter');
    return { router: appRouter(), entries };
  }

  it.each([
    ['no address', '', '/today'],
    ['an empty fragment', '#', '/today'],
    ['the root', '#/', '/today'],
  ])('%s: starts ready, at %s → %s', async (_, hash, expected) => {
    const { router, entries } = await startAt(hash);
    // Ready before any loader runs, so the first render already draws the page.
    expect(router.state.initialized).toBe(true);
    expect(router.state.location.pathname).toBe(expected);
    // Taking the place of the nameless address: Back does not lead to it.
    expect(window.history.length).toBe(entries);
  });

  it('starts at another page once that page’s code has loaded, keeping its address', async () => {
    const { router, entries } = await startAt('#/notes?folder=f1');
    expect(router.state.initialized).toBe(false);

    await new Promise<void>((ready) => {
      const stop = router.subscribe((state) => {
        if (!state.initialized) return;
        stop();
        ready();
      });
    });

    expect(router.state.location.pathname).toBe('/notes');
    expect(router.state.location.search).toBe('?folder=f1');
    // The page's code loaded and its route resolved, rather than failing into the error page.
    expect(router.state.errors).toBeNull();
    expect(window.history.length).toBe(entries);
  });
});
