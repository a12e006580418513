import { afterEach, describe, expect, it, vi } from 'vitest';
import { createIdGenerator, newId } from './ids';

const UUID_V7 = /^[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

function timestampOf(id: string): number {
  return parseInt(id.replace(/-/g, '').slice(0, 12), 16);
}

function byteAt(id: string, index: number): number {
  return parseInt(id.replace(/-/g, '').slice(index * 2, index * 2 + 2), 16);
}

function counterOf(id: string): number {
  const b = (i: number) => byteAt(id, i);
  return (((b(6) & 0x0f) << 28) | (b(7) << 20) | ((b(8) & 0x3f) << 14) | (b(9) << 6) | (b(10) >>> 2)) >>> 0;
}

function constantRandom(value: number) {
  return (bytes: Uint8Array) => bytes.fill(value);
}

function clockOf(times: number[]) {
  let i = 0;
  return () => times[Math.min(i++, times.length - 1)] ?? 0;
}

describe('newId', () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('writes a lower-case version 7 UUID carrying the clock in its first 48 bits', () => {
    const at = Date.UTC(2025, 2, 5, 12, 30, 0, 123);
    const id = createIdGenerator({ now: () => at, random: constantRandom(0xff) })();
    expect(id).toMatch(UUID_V7);
    expect(timestampOf(id)).toBe(at);
    const real = newId();
    expect(real).toMatch(UUID_V7);
    expect(Math.abs(timestampOf(real) - Date.now())).toBeLessThan(5_000);
  });

  it('seeds the counter from random bytes 6 to 9 on a new millisecond', () => {
    const id = createIdGenerator({
      now: () => 1_000,
      random: (bytes) => {
        bytes.set([0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x03]);
      },
    })();
    expect(counterOf(id)).toBe(((0x12 << 23) | (0x34 << 16) | (0x56 << 8) | 0x78) >>> 0);
    expect(byteAt(id, 10) & 0x03).toBe(0x03);
  });

  it.each([
    ['within one millisecond', [5_000, 5_000, 5_000, 5_000]],
    ['after the clock goes back', [5_000, 4_000, 3_000, 4_999]],
    ['across new milliseconds', [5_000, 5_001, 5_002, 9_999]],
  ])('yields strictly increasing ids %s', (_case, times) => {
    const next = createIdGenerator({ now: clockOf(times), random: constantRandom(0xff) });
    const ids = times.map(() => next());
    expect([...ids].sort()).toEqual(ids);
    expect(new Set(ids).size).toBe(ids.length);
    expect(timestampOf(ids[0] ?? '')).toBe(times[0]);
  });

  it('moves the time stamp on by one when the counter wraps', () => {
    const next = createIdGenerator({
      now: () => 7_000,
      random: constantRandom(0),
      state: { lastMs: 7_000, counter: 0xffffffff },
    });
    const first = next();
    const second = next();
    expect(timestampOf(first)).toBe(7_001);
    expect(counterOf(first)).toBe(0);
    expect(counterOf(second)).toBe(1);
    expect(second > first).toBe(true);
  });

  it('throws without a cryptographic random source', () => {
    vi.stubGlobal('crypto', undefined);
    expect(() => newId()).toThrow(Error);
    vi.stubGlobal('crypto', {});
    expect(() => createIdGenerator()()).toThrow(Error);
  });
});
