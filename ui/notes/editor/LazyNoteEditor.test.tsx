// @vitest-environment jsdom
import { act, render, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { NoteEditor, preloadNoteEditor } from './LazyNoteEditor';

const editorOf = (container: HTMLElement) => container.querySelector('.nv-editor');

describe('the note editor loaded after start', () => {
  it('shows an empty editor area until its code has loaded, then the body given', async () => {
    const { container } = render(<NoteEditor initialMarkdown="Первая **строка**" editable />);
    expect(container.querySelector('.nv-note-editor[aria-busy="true"]')).not.toBeNull();
    expect(editorOf(container)).toBeNull();
    // Loading the editor's modules untransformed takes a while under the test runner.
    await waitFor(
      () => {
        expect(editorOf(container)?.querySelector('strong')?.textContent).toBe('строка');
      },
      { timeout: 15_000 },
    );
    expect(container.querySelector('[aria-busy]')).toBeNull();
  });

  it('draws in its first render once loaded, with no empty area in between', async () => {
    await act(async () => {
      preloadNoteEditor();
      await Promise.resolve();
    });
    const { container } = render(<NoteEditor initialMarkdown="Вторая" editable={false} />);
    expect(editorOf(container)?.textContent).toBe('Вторая');
  });
});
