import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CLIPBOARD_CLEAR_MS, copyToClipboard } from './clipboard';

let clipboardText = '';
let readable = true;

beforeEach(() => {
  vi.useFakeTimers();
  clipboardText = 'до копирования';
  readable = true;
  vi.stubGlobal('navigator', {
    clipboard: {
      writeText: (text: string) => {
        clipboardText = text;
        return Promise.resolve();
      },
      readText: () =>
        readable ? Promise.resolve(clipboardText) : Promise.reject(new Error('NotAllowedError')),
    },
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('copyToClipboard', () => {
  it('empties the clipboard 30 seconds after a secret, not before', async () => {
    await copyToClipboard('секрет', true);
    await vi.advanceTimersByTimeAsync(CLIPBOARD_CLEAR_MS - 1);
    expect(clipboardText).toBe('секрет');
    await vi.advanceTimersByTimeAsync(1);
    expect(clipboardText).toBe('');
  });

  it('leaves a plain copy in place', async () => {
    await copyToClipboard('логин', false);
    await vi.advanceTimersByTimeAsync(CLIPBOARD_CLEAR_MS * 2);
    expect(clipboardText).toBe('логин');
  });

  it('lets a later copy cancel the wipe: the login copied within 30 seconds stays', async () => {
    await copyToClipboard('секрет', true);
    await vi.advanceTimersByTimeAsync(10_000);
    await copyToClipboard('логин', false);
    await vi.advanceTimersByTimeAsync(CLIPBOARD_CLEAR_MS);
    expect(clipboardText).toBe('логин');
  });

  it('keeps what another program put there since', async () => {
    await copyToClipboard('секрет', true);
    clipboardText = 'скопировано в другом окне';
    await vi.advanceTimersByTimeAsync(CLIPBOARD_CLEAR_MS);
    expect(clipboardText).toBe('скопировано в другом окне');
  });

  it('still empties it when the clipboard cannot be read back', async () => {
    readable = false;
    await copyToClipboard('секрет', true);
    await vi.advanceTimersByTimeAsync(CLIPBOARD_CLEAR_MS);
    expect(clipboardText).toBe('');
  });
});
