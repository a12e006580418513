import { useEffect } from 'react';
import { flushSync } from 'react-dom';
import { createRoot, type Root } from 'react-dom/client';
import { NoteEditor } from '../../notes';

export interface EditorTimings {
  editorMs: number;
  textareaMs: number;
}

declare global {
  interface Window {
    /** Driven by the editor benchmark; each figure is the median of its runs. */
    editorTiming?: {
      open: (markdown: string, runs: number) => Promise<EditorTimings>;
      serialize: (runs: number) => EditorTimings;
    };
  }
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
}

/** Reading a laid-out size makes the browser finish layout before the clock stops. */
function layOut(element: HTMLElement): number {
  return element.scrollHeight;
}

function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * The same body opened in the note editor and in a plain textarea, both until laid out, and then
 * written back out: the editor's producer against reading the textarea's value.
 */
export function EditorTiming() {
  useEffect(() => {
    const textarea = document.createElement('textarea');
    const slot = document.createElement('div');
    document.body.append(textarea, slot);
    let root: Root | null = null;
    let produce: (() => string) | null = null;

    window.editorTiming = {
      open: async (markdown, runs) => {
        const textareaMs: number[] = [];
        const editorMs: number[] = [];
        for (let run = 0; run < runs; run++) {
          textarea.value = '';
          layOut(textarea);
          let start = performance.now();
          textarea.value = markdown;
          layOut(textarea);
          textareaMs.push(performance.now() - start);

          root?.unmount();
          await nextTask();
          start = performance.now();
          const mounting = createRoot(slot);
          flushSync(() => {
            mounting.render(
              <NoteEditor
                initialMarkdown={markdown}
                editable
                onChange={(producer) => {
                  produce = producer;
                }}
              />,
            );
          });
          while (!slot.querySelector('.nv-editor')) await nextTask();
          layOut(slot);
          editorMs.push(performance.now() - start);
          root = mounting;
        }
        return { editorMs: median(editorMs), textareaMs: median(textareaMs) };
      },
      serialize: (runs) => {
        if (!produce) throw new Error('the editor has not changed yet, so there is no producer');
        const textareaMs: number[] = [];
        const editorMs: number[] = [];
        let length = 0;
        for (let run = 0; run < runs; run++) {
          // One read is far below the timer's resolution: reads are repeated for 20 ms and averaged.
          let start = performance.now();
          let reads = 0;
          while (performance.now() - start < 20) {
            length += textarea.value.length;
            reads++;
          }
          textareaMs.push((performance.now() - start) / reads);
          start = performance.now();
          length += produce().length;
          editorMs.push(performance.now() - start);
        }
        // Read, so neither read can be dropped as unused.
        if (length === 0) throw new Error('nothing was written');
        return { editorMs: median(editorMs), textareaMs: median(textareaMs) };
      },
    };
    return () => {
      root?.unmount();
      textarea.remove();
      slot.remove();
      delete window.editorTiming;
    };
  }, []);

  return <p className="bench">Замер редактора</p>;
}
