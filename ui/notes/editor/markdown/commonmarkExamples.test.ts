import { tests } from 'commonmark-spec';
import { describe, expect, it } from 'vitest';
import { readMarkdown } from './readMarkdown';
import { noteSchema } from './testSchema';
import { writeMarkdown } from './writeMarkdown';

const save = (markdown: string) => writeMarkdown(readMarkdown(markdown, noteSchema));

// Every shape of Markdown a note could be pasted or imported with: whatever a first save makes of
// it, later saves must leave alone.
describe('the CommonMark examples', () => {
  it('settle after one save', () => {
    const unstable = tests.flatMap(({ markdown, number }) => {
      const once = save(markdown.replace(/→/g, '\t'));
      const twice = save(once);
      return twice === once ? [] : [{ number, once, twice }];
    });
    expect(tests.length).toBeGreaterThan(600);
    expect(unstable).toEqual([]);
  });
});
