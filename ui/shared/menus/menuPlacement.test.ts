import { describe, expect, it } from 'vitest';
import { placeMenu, type MenuAlign } from './menuPlacement';

const VIEWPORT = { width: 1000, height: 800 };
const MENU = { width: 220, height: 200 };

/** A 40 × 40 button with its top-left corner at (x, y). */
const button = (x: number, y: number) => ({ left: x, right: x + 40, top: y, bottom: y + 40 });

describe('placeMenu', () => {
  it.each<[string, ReturnType<typeof button>, MenuAlign, { left: number; top: number }]>([
    ['end: right edges line up, 4 px below', button(500, 100), 'end', { left: 320, top: 144 }],
    ['start: left edges line up', button(500, 100), 'start', { left: 500, top: 144 }],
    ['end near the left edge stays 8 px inside', button(20, 100), 'end', { left: 8, top: 144 }],
    ['start near the right edge stays 8 px inside', button(950, 100), 'start', { left: 772, top: 144 }],
    [
      'ending exactly 8 px above the bottom still opens down',
      button(500, 548),
      'end',
      { left: 320, top: 592 },
    ],
    ['one pixel lower flips above the trigger', button(500, 549), 'end', { left: 320, top: 345 }],
    ['near the bottom opens upwards', button(500, 740), 'end', { left: 320, top: 536 }],
  ])('%s', (_case, trigger, align, expected) => {
    expect(placeMenu(trigger, MENU, align, VIEWPORT)).toEqual(expected);
  });

  it('keeps the tall menu of a short window 8 px from its top when neither side fits', () => {
    expect(
      placeMenu(button(100, 300), { width: 220, height: 500 }, 'start', { width: 1000, height: 600 }),
    ).toEqual({
      left: 100,
      top: 8,
    });
  });
});
