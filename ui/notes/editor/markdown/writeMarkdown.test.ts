import type { Node } from '@tiptap/pm/model';
import { describe, expect, it } from 'vitest';
import {
  code,
  doc,
  h,
  hardBreak,
  hr,
  li,
  link,
  ol,
  p,
  quote,
  task,
  tasks,
  text,
  ul,
  wiki,
} from './testSchema';
import { writeMarkdown } from './writeMarkdown';

const cases: [string, Node, string][] = [
  ['an empty document', doc(), ''],
  ['a document of empty paragraphs', doc(p(), p(), p()), ''],
  ['a paragraph of no-break spaces', doc(p(text('\u00a0\u00a0'))), ''],
  ['blocks joined by a blank line', doc(h(2, text('T')), p(text('a'))), '## T\n\na'],
  ['one empty paragraph writes nothing', doc(p(text('a')), p(), p(text('b'))), 'a\n\n\n\nb'],
  [
    'a second empty paragraph writes &nbsp;',
    doc(p(text('a')), p(), p(), p(), p(text('b'))),
    'a\n\n\n\n&nbsp;\n\n&nbsp;\n\nb',
  ],
  ['heading levels', doc(h(1, text('a')), h(6, text('b')), p()), '# a\n\n###### b\n\n'],
  ['an empty heading', doc(p(text('a')), h(3), p(text('b'))), 'a\n\n\n\nb'],
  ['a bullet list', doc(ul(li(p(text('a'))), li(p(text('b'))))), '- a\n- b'],
  ['a numbered list from its start', doc(ol(9, li(p(text('a'))), li(p(text('b'))))), '9. a\n10. b'],
  ['a check list', doc(tasks(task(false, p(text('a'))), task(true, p(text('b'))))), '- [ ] a\n- [x] b'],
  ['an empty check item', doc(tasks(task(false, p()))), '- [ ] '],
  [
    'nested bullets indent by two',
    doc(ul(li(p(text('a')), ul(li(p(text('b')), ul(li(p(text('c'))))))))),
    '- a\n  - b\n    - c',
  ],
  ['under "1. " by three', doc(ol(1, li(p(text('a')), ul(li(p(text('b'))))))), '1. a\n   - b'],
  ['under "10. " by four', doc(ol(10, li(p(text('a')), ul(li(p(text('b'))))))), '10. a\n    - b'],
  [
    'under a check item by two',
    doc(tasks(task(true, p(text('a')), tasks(task(false, p(text('b'))))))),
    '- [x] a\n  - [ ] b',
  ],
  ['a later paragraph after a blank line', doc(ul(li(p(text('a')), p(text('b'))))), '- a\n\n  b'],
  [
    'later blocks on their own lines',
    doc(ul(li(p(text('a')), code('x\ny'), quote(p(text('q')))))),
    '- a\n  ```\n  x\n  y\n  ```\n  > q',
  ],
  ['a rule under item text keeps a blank line', doc(ul(li(p(text('a')), hr))), '- a\n\n  ---'],
  [
    'a list from 3 under item text keeps a blank line',
    doc(ul(li(p(text('a')), ol(3, li(p(text('b'))))))),
    '- a\n\n  3. b',
  ],
  ['a hard break inside an item', doc(ul(li(p(text('a'), hardBreak, text('b'))))), '- a  \n  b'],
  ['a quote', doc(quote(p(text('a')))), '> a'],
  ['quote children separated by ">"', doc(quote(p(text('a')), ul(li(p(text('b')))))), '> a\n>\n> - b'],
  ['a quote in a quote', doc(quote(quote(p(text('a')), p(text('b'))))), '> > a\n> >\n> > b'],
  [
    'a code block',
    doc(code('const a = *b* <c> & [[d]];\n  e', 'ts')),
    '```ts\nconst a = *b* <c> & [[d]];\n  e\n```',
  ],
  ['an empty code block', doc(code('')), '```\n\n```'],
  ['a code block holding a fence', doc(code('```\nx\n```')), '````\n```\nx\n```\n````'],
  ['a horizontal rule', doc(p(text('a')), hr, p(text('b'))), 'a\n\n---\n\nb'],
  ['a hard break', doc(p(text('a'), hardBreak, text('b'))), 'a  \nb'],
  [
    'the four emphasis marks',
    doc(
      p(
        text('b', 'bold'),
        text(' '),
        text('i', 'italic'),
        text(' '),
        text('s', 'strike'),
        text(' '),
        text('u', 'underline'),
      ),
    ),
    '**b** *i* ~~s~~ ++u++',
  ],
  ['nested marks', doc(p(text('a ', 'bold'), text('b', 'bold', 'italic'))), '**a *b***'],
  ['inline code is not escaped', doc(p(text('*a* <b> & \\', 'code'))), '`*a* <b> & \\`'],
  [
    'inline code around backticks',
    doc(p(text('a`b', 'code'), text(' '), text('``c', 'code'))),
    '``a`b`` ` ``c `',
  ],
  ['inline code padded with spaces', doc(p(text(' a ', 'code'))), '`  a  `'],
  ['a link', doc(p(text('site', link('https://example.com')))), '[site](https://example.com)'],
  [
    'a link with a title',
    doc(p(text('a', link('https://x.org', 'Say "hi"')))),
    '[a](https://x.org "Say \\"hi\\"")',
  ],
  ['a link address with spaces', doc(p(text('a', link('https://x.org/a b')))), '[a](<https://x.org/a b>)'],
  ['a wiki link', doc(p(text('see '), wiki('Alpha *b* & c'))), 'see [[Alpha *b* & c]]'],
  ['entities for & < >', doc(p(text('a & b < c > d'))), 'a &amp; b &lt; c &gt; d'],
  ['the escaped characters', doc(p(text('\\ ` * _ [ ] ~'))), '\\\\ \\` \\* \\_ \\[ \\] \\~'],
  ['a literal asterisk', doc(p(text('a*b'))), 'a\\*b'],
  ['nothing else is escaped', doc(p(text('# 1. - + ! = | ( ) { } . : "'))), '# 1. - + ! = | ( ) { } . : "'],
  ['whitespace moves outside marks', doc(p(text('a'), text(' b ', 'bold'), text('c'))), 'a **b** c'],
  ['whitespace-only marked text drops the mark', doc(p(text('a'), text('  ', 'italic'), text('b'))), 'a  b'],
  ['"\\!" before a link', doc(p(text('wow!'), text('a', link('u')))), 'wow\\![a](u)'],
  ['"\\!" before a wiki link', doc(p(text('!'), wiki('A'))), '\\![[A]]'],
  ['an escaped backslash before "!"', doc(p(text('\\!'), wiki('A'))), '\\\\\\![[A]]'],
  ['"!" before other output', doc(p(text('!'), text('a', 'bold'))), '!**a**'],
  ['bold that cannot close before a letter', doc(p(text('a.', 'bold'), text('b'))), '<strong>a.</strong>b'],
  ['italic that cannot open after a letter', doc(p(text('a'), text('(b)', 'italic'))), 'a<em>(b)</em>'],
  ['bold meeting italic', doc(p(text('a', 'bold'), text('b', 'italic'))), '<strong>a</strong><em>b</em>'],
  [
    'bold that could pair with the italic around it',
    doc(p(text('x', 'bold', 'italic'), text('(', 'italic'), text(')', 'bold', 'italic'))),
    '***x**(<strong>)</strong>*',
  ],
  ['intraword emphasis', doc(p(text('a'), text('b', 'bold'), text('c'))), 'a**b**c'],
  ['underline next to a plus', doc(p(text('a+'), text('b', 'underline'))), 'a+<u>b</u>'],
];

describe('writeMarkdown', () => {
  it.each(cases)('%s', (_name, document, expected) => {
    expect(writeMarkdown(document)).toBe(expected);
  });
});
