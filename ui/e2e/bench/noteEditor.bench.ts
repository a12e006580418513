import { expect, test } from '@playwright/test';

interface Timings {
  editorMs: number;
  textareaMs: number;
}

/** What the harness's timing view puts on the window. */
interface TimingWindow {
  editorTiming?: {
    open: (markdown: string, runs: number) => Promise<Timings>;
    serialize: (runs: number) => Timings;
  };
}

const WORDS = 50_000;
const OPEN_RUNS = 5;
const SERIALIZE_RUNS = 20;

const VOCABULARY = [
  'заметка',
  'план',
  'встреча',
  'неделя',
  'идея',
  'проект',
  'список',
  'задача',
  'вторник',
  'отчёт',
];

/** A long note of everything the editor writes: headings, marks, links, lists, quotes and code. */
function longNote(words: number): string {
  const blocks: string[] = [];
  let count = 0;
  let seed = 7;
  const word = () => {
    seed = (seed * 48271) % 2147483647;
    count++;
    return VOCABULARY[seed % VOCABULARY.length] as string;
  };
  const sentence = (length: number) => Array.from({ length }, word).join(' ');
  for (let section = 0; count < words; section++) {
    blocks.push(`## ${sentence(3)}`);
    blocks.push(`${sentence(12)} **${sentence(3)}** *${sentence(2)}* [[${sentence(2)}]] ${sentence(10)}.`);
    blocks.push(
      `${sentence(20)} [${sentence(2)}](https://example.com/${section}) \`${word()}\` ${sentence(15)}.`,
    );
    blocks.push([1, 2, 3].map(() => `- ${sentence(8)}\n  - ${sentence(5)}`).join('\n'));
    blocks.push([1, 2].map((i) => `- [${i === 1 ? 'x' : ' '}] ${sentence(6)}`).join('\n'));
    blocks.push(`> ${sentence(25)}`);
    if (section % 5 === 0) blocks.push(`\`\`\`ts\nconst ${word()} = 1;\n\`\`\``);
  }
  return blocks.join('\n\n');
}

function ratio(editorMs: number, textareaMs: number): string {
  return textareaMs > 0 ? `${(editorMs / textareaMs).toFixed(1)}×` : 'textarea below timer resolution';
}

test('note editor: opening and serialising a 50,000-word note against a plain textarea', async ({ page }) => {
  const markdown = longNote(WORDS);
  await page.goto('/?view=editor-timing');
  await page.waitForFunction(() => (window as TimingWindow).editorTiming !== undefined);

  const open = await page.evaluate(
    ([text, runs]) => (window as TimingWindow).editorTiming?.open(text, runs),
    [markdown, OPEN_RUNS] as const,
  );
  await page.locator('.nv-editor').focus();
  await page.keyboard.type('x');
  const serialize = await page.evaluate(
    (runs) => (window as TimingWindow).editorTiming?.serialize(runs),
    SERIALIZE_RUNS,
  );
  expect(open && serialize).toBeTruthy();
  if (!open || !serialize) return;

  const lines = [
    `note: ${WORDS} words, ${markdown.length} characters`,
    `open:      editor ${open.editorMs.toFixed(1)} ms, textarea ${open.textareaMs.toFixed(2)} ms, ratio ${ratio(open.editorMs, open.textareaMs)} (target ≤ 1000 ms)`,
    `serialise: editor ${serialize.editorMs.toFixed(1)} ms, textarea ${(serialize.textareaMs * 1000).toFixed(2)} µs, ratio ${ratio(serialize.editorMs, serialize.textareaMs)} (target ≤ 100 ms)`,
  ];
  process.stdout.write(`\n${lines.join('\n')}\n`);
});
