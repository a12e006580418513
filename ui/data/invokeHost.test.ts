import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { holdLargeReplies, invokeHost, LARGE_REPLY_CHARS } from './invokeHost';

// The reply channel exists only inside the app's web view; here it is played by a stub.
const postMessage = vi.fn<(message: string) => Promise<unknown>>();

describe('invokeHost over the web view reply channel', () => {
  beforeAll(() => {
    vi.stubGlobal('window', { webkit: { messageHandlers: { noctavo: { postMessage } } } });
    vi.stubGlobal('fetch', () => Promise.reject(new Error('fetch must not be used')));
  });

  beforeEach(() => {
    postMessage.mockReset();
  });

  it('sends the command and its arguments as one JSON text and parses the reply', async () => {
    postMessage.mockResolvedValue('[1,42]');
    await expect(
      invokeHost('plugin:sql|execute', { db: 'sqlite:a.db', values: ['é', null] }),
    ).resolves.toEqual([1, 42]);
    expect(postMessage).toHaveBeenCalledWith(
      '{"cmd":"plugin:sql|execute","args":{"db":"sqlite:a.db","values":["é",null]}}',
    );
  });

  it('sends an empty object when there are no arguments', async () => {
    postMessage.mockResolvedValue('"0.5.0"');
    await expect(invokeHost('plugin:app|version')).resolves.toBe('0.5.0');
    expect(postMessage).toHaveBeenCalledWith('{"cmd":"plugin:app|version","args":{}}');
  });

  it.each([
    ['an Error', new Error('database sqlite:x.db not loaded')],
    ['a plain text', 'database sqlite:x.db not loaded'],
  ])('rejects with exactly the host text when the host answers with %s', async (_kind, reason) => {
    postMessage.mockRejectedValue(reason);
    const failure = invokeHost('plugin:sql|select', { db: 'sqlite:x.db', query: 'SELECT 1', values: [] });
    await expect(failure).rejects.toThrow(Error);
    await expect(failure).rejects.toHaveProperty('message', 'database sqlite:x.db not loaded');
  });

  it('marks requests made during a hold, releases the host once it settles, and parses large replies after it', async () => {
    let settle = () => {};
    holdLargeReplies(
      new Promise<void>((resolve) => {
        settle = resolve;
      }),
    );
    const large = `"${'a'.repeat(LARGE_REPLY_CHARS)}"`;
    postMessage.mockResolvedValueOnce(large).mockResolvedValueOnce('[1]');
    let parsed = false;
    const big = invokeHost('plugin:sql|select').then((value) => {
      parsed = true;
      return value;
    });
    await expect(invokeHost('plugin:sql|select')).resolves.toEqual([1]);
    expect(parsed).toBe(false);
    expect(postMessage.mock.calls.map(([message]) => JSON.parse(message) as unknown)).toEqual([
      { cmd: 'plugin:sql|select', args: {}, holdIfLarge: true },
      { cmd: 'plugin:sql|select', args: {}, holdIfLarge: true },
    ]);

    postMessage.mockResolvedValueOnce(null);
    settle();
    await expect(big).resolves.toBe(JSON.parse(large));
    expect(postMessage).toHaveBeenLastCalledWith('{"releaseHeld":true}');
    // Once the hold has settled, requests go unmarked and large replies straight through.
    postMessage.mockResolvedValueOnce(large);
    await expect(invokeHost('plugin:sql|select')).resolves.toHaveLength(LARGE_REPLY_CHARS);
    expect(postMessage).toHaveBeenLastCalledWith('{"cmd":"plugin:sql|select","args":{}}');
    expect(postMessage).toHaveBeenCalledTimes(4);
  });
});
