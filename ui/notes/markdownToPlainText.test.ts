import { describe, expect, it } from 'vitest';
import { markdownToPlainText } from './markdownToPlainText';

describe('markdownToPlainText', () => {
  it.each([
    ['a heading, an empty line and a checked task', '# Title\n\n- [x] done **now**', 'Title done now'],
    ['headings of every level', '###### Deep\n#Not a heading', 'Deep #Not a heading'],
    ['an unchecked task and a plain bullet', '- [ ] todo\n* item\n+ other', 'todo item other'],
    ['numbered items', '1. one\n10. ten', 'one ten'],
    ['a quote, only its first marker', '> > quoted', '> quoted'],
    ['markers indented by up to three blanks', '   - three\n    - four', 'three - four'],
    ['a fenced code block, across lines', 'before\n```js\nconst [[x]] = 1;\n```\nafter', 'before after'],
    ['two fences, each matched shortest', '```a``` keep ```b```', 'keep'],
    ['a wiki link', 'see [[Project Plan]] now', 'see Project Plan now'],
    ['a link and an image', '[site](https://x.org/a) ![logo](img.png)', 'site logo'],
    ['emphasis, strike-through and inline code', '**b** _i_ ~~s~~ `code`', 'b i s code'],
    ['escaped brackets and backslash', '\\[not a link\\] a\\\\b', '[not a link] a\\b'],
    ['entities left alone', 'Tom &amp; Jerry &lt;3 &gt;', 'Tom &amp; Jerry &lt;3 &gt;'],
    ['white space collapsed and trimmed', '  one\t\ttwo\n\n\nthree  ', 'one two three'],
    ['a bullet with no blank after it', '-dash', '-dash'],
  ])('handles %s', (_case, markdown, plain) => {
    expect(markdownToPlainText(markdown)).toBe(plain);
  });
});
