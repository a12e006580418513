import type { Page } from '@playwright/test';

/** What the benchmarks install in the page, as `window.benchHelpers`. */
export interface BenchHelpers {
  /**
   * Resolves on the frame after the one in which `ready` first holds: that frame was painted. Gives
   * up after a minute, so a state that never comes fails the run with its condition instead of
   * using up the run's whole time.
   */
  painted: (ready: () => boolean) => Promise<void>;
  /** Resolves once every task queued so far has run: the page's own work for an event is done. */
  settled: () => Promise<void>;
}

export async function installBenchHelpers(page: Page): Promise<void> {
  await page.evaluate(() => {
    const helpers: BenchHelpers = {
      painted: (ready) =>
        new Promise((resolve, reject) => {
          const deadline = performance.now() + 60_000;
          const check = () => {
            if (ready()) {
              requestAnimationFrame(() => {
                resolve();
              });
            } else if (performance.now() > deadline) {
              reject(new Error(`not painted within a minute: ${ready.toString()}`));
            } else requestAnimationFrame(check);
          };
          check();
        }),
      settled: () =>
        new Promise((resolve) => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            resolve();
          };
          channel.port2.postMessage(null);
        }),
    };
    (window as unknown as { benchHelpers: BenchHelpers }).benchHelpers = helpers;
  });
}
