import { describe, expect, it } from 'vitest';
import { modulePreloadsAsScripts } from './modulePreloadScripts';

describe('module preloads as module scripts', () => {
  it('turns each module preload into a module script with the same address and attributes', () => {
    const html = [
      '<script type="module" crossorigin src="/assets/index-a.js"></script>',
      '<link rel="modulepreload" crossorigin href="/assets/runtime-b.js">',
      '<link rel="modulepreload" href="/assets/shared-c.js" />',
      '<link rel="stylesheet" crossorigin href="/assets/index-d.css">',
      '<link rel="icon" href="/favicon.svg" />',
    ].join('\n');
    expect(modulePreloadsAsScripts(html).split('\n')).toEqual([
      '<script type="module" crossorigin src="/assets/index-a.js"></script>',
      '<script type="module" crossorigin src="/assets/runtime-b.js"></script>',
      '<script type="module" src="/assets/shared-c.js"></script>',
      '<link rel="stylesheet" crossorigin href="/assets/index-d.css">',
      '<link rel="icon" href="/favicon.svg" />',
    ]);
  });
});
