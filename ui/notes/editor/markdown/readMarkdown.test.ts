import type { Node } from '@tiptap/pm/model';
import { describe, expect, it } from 'vitest';
import { readMarkdown } from './readMarkdown';
import {
  code,
  doc,
  h,
  hardBreak,
  hr,
  li,
  link,
  noteSchema,
  ol,
  p,
  quote,
  task,
  tasks,
  text,
  ul,
  wiki,
} from './testSchema';

const cases: [string, string, Node][] = [
  ['an empty body', '', doc(p())],
  [
    'a trimmed wiki link title',
    'see [[  Alpha beta ]]!',
    doc(p(text('see '), wiki('Alpha beta'), text('!'))),
  ],
  ['a wiki link inside emphasis', '**[[A]]**', doc(p(wiki('A', 'bold')))],
  ['no wiki link inside inline code', '`[[Alpha]]`', doc(p(text('[[Alpha]]', 'code')))],
  ['no wiki link inside a code block', '```\n[[Alpha]]\n```', doc(code('[[Alpha]]'), p())],
  ['no wiki link with a blank title', '[[  ]]', doc(p(text('[[  ]]')))],
  ['no wiki link across brackets', '[[a[b]]', doc(p(text('[[a[b]]')))],
  ['an escaped wiki link', '\\[\\[A\\]\\]', doc(p(text('[[A]]')))],
  ['underline', 'a ++b c++ d', doc(p(text('a '), text('b c', 'underline'), text(' d')))],
  ['plus signs that do not flank', 'C++ and C++', doc(p(text('C++ and C++')))],
  [
    'emphasis and strikethrough',
    '*a* _b_ **c** __d__ ~~e~~',
    doc(
      p(
        text('a', 'italic'),
        text(' '),
        text('b', 'italic'),
        text(' '),
        text('c', 'bold'),
        text(' '),
        text('d', 'bold'),
        text(' '),
        text('e', 'strike'),
      ),
    ),
  ],
  ['a task item with "-"', '- [ ] a', doc(tasks(task(false, p(text('a')))), p())],
  ['a task item with "+"', '+ [x] a', doc(tasks(task(true, p(text('a')))), p())],
  ['a task item with "*"', '* [X] a', doc(tasks(task(true, p(text('a')))), p())],
  ['an empty task item', '- [ ]', doc(tasks(task(false, p())), p())],
  [
    'nested task items',
    '- [ ] a\n  - [x] b',
    doc(tasks(task(false, p(text('a')), tasks(task(true, p(text('b')))))), p()),
  ],
  ['a box without a space stays text', '- [x]a', doc(ul(li(p(text('[x]a')))), p())],
  ['a numbered box stays text', '1. [x] a', doc(ol(1, li(p(text('[x] a')))), p())],
  [
    'task and plain items split into lists',
    '- a\n- [ ] b\n- c',
    doc(ul(li(p(text('a')))), tasks(task(false, p(text('b')))), ul(li(p(text('c')))), p()),
  ],
  ['a numbered list keeps its start', '7. a\n8. b', doc(ol(7, li(p(text('a'))), li(p(text('b')))), p())],
  ['a fenced block with backticks', '```ts\nlet a;\n\n```', doc(code('let a;\n', 'ts'), p())],
  ['a fenced block with tildes', '~~~ python\nx\n~~~', doc(code('x', 'python'), p())],
  ['an indented code block', '    a\n      b', doc(code('a\n  b'), p())],
  ['character references', '&amp; &lt; &gt; &quot; &#1071; &#x44F; &copy;', doc(p(text('& < > " Я я ©')))],
  ['a "&nbsp;" paragraph', 'a\n\n&nbsp;\n\nb', doc(p(text('a')), p(), p(text('b')))],
  ['a no-break space paragraph', 'a\n\n\u00a0\n\nb', doc(p(text('a')), p(), p(text('b')))],
  ['a soft line break joins the lines', 'a\nb', doc(p(text('a b')))],
  ['hard breaks', 'a  \nb\\\nc', doc(p(text('a'), hardBreak, text('b'), hardBreak, text('c')))],
  ['a link with a title', '[a](https://x.org "T")', doc(p(text('a', link('https://x.org', 'T'))))],
  [
    'an address kept as written',
    '[a](https://пример.рф/путь)',
    doc(p(text('a', link('https://пример.рф/путь')))),
  ],
  [
    'a bare address',
    'see https://x.org now',
    doc(p(text('see '), text('https://x.org', link('https://x.org')), text(' now'))),
  ],
  ['an image stays text', '![a](b)', doc(p(text('!'), text('a', link('b'))))],
  [
    'inline HTML for marks',
    '<strong>a</strong><b>b</b><em>c</em><i>d</i><s>e</s><del>f</del><u>g</u><code>&lt;h&gt;</code>',
    doc(
      p(
        text('ab', 'bold'),
        text('cd', 'italic'),
        text('ef', 'strike'),
        text('g', 'underline'),
        text('<h>', 'code'),
      ),
    ),
  ],
  [
    'an HTML link',
    'x <a href="https://x.org" title="T">a</a>',
    doc(p(text('x '), text('a', link('https://x.org', 'T')))),
  ],
  ['an HTML line break', 'a<br>b', doc(p(text('a'), hardBreak, text('b')))],
  [
    'an HTML wiki link',
    'x <span data-wiki-link class="nv-wikilink" data-title="Alpha">Alpha</span>',
    doc(p(text('x '), wiki('Alpha'))),
  ],
  [
    'an HTML link to a script stays text',
    '<a href="javascript:alert(1)">a</a>',
    doc(p(text('<a href="javascript:alert(1)">a</a>'))),
  ],
  [
    'a Markdown link to a script stays text',
    '[a](javascript:alert(1))',
    doc(p(text('[a](javascript:alert(1))'))),
  ],
  ['a file name is not an address', 'readme.md', doc(p(text('readme.md')))],
  ['other inline HTML stays text', 'a <kbd>b</kbd> <b>c', doc(p(text('a <kbd>b</kbd> <b>c')))],
  [
    'an HTML block of known tags',
    '<h2>T</h2>\n<p>a <em>b</em></p>\n<ul><li>c</li></ul>',
    doc(h(2, text('T')), p(text('a '), text('b', 'italic')), ul(li(p(text('c')))), p()),
  ],
  [
    'an HTML block with other tags stays text',
    '<div>\n<b>x</b>\n</div>',
    doc(p(text('<div>')), p(text('<b>x</b>')), p(text('</div>'))),
  ],
  [
    'literal HTML lines lose their indentation and blank lines',
    '<script>\n  a\n\n      b\n</script>',
    doc(p(text('<script>')), p(text('a')), p(text('b')), p(text('</script>'))),
  ],
  ['literal inline HTML across lines', 'a <x\ny="z"> b', doc(p(text('a <x y="z"> b')))],
  ['an empty quote', '>', doc(quote(p()), p())],
  ['one blank line only separates', 'a\n\nb\n\n\nc', doc(p(text('a')), p(text('b')), p(text('c')))],
  [
    'three blank lines stand for an empty paragraph',
    'a\n\n\n\nb\n\n\n\n\n\n&nbsp;\n\n- c',
    doc(p(text('a')), p(), p(text('b')), p(), p(), ul(li(p(text('c')))), p()),
  ],
  ['two blank lines before the first block', '\n\na', doc(p(), p(text('a')))],
  ['a blank line after a closing paragraph', 'a\n\n', doc(p(text('a')), p())],
  ['no blank line after a closing paragraph', 'a\n', doc(p(text('a')))],
  [
    'blank lines in a quote',
    '>\n>\n> a\n>\n>\n>\n> b',
    doc(quote(p(), p(text('a')), p(), p(text('b'))), p()),
  ],
  ['blank lines in an item', '- a\n\n\n\n  b', doc(ul(li(p(text('a')), p(), p(text('b')))), p())],
  [
    'lists with another marker stay apart',
    '- a\n* b\n+ c\n- [ ] d\n* [x] e\n1. f\n2) g',
    doc(
      ul(li(p(text('a')))),
      ul(li(p(text('b')))),
      ul(li(p(text('c')))),
      tasks(task(false, p(text('d')))),
      tasks(task(true, p(text('e')))),
      ol(1, li(p(text('f')))),
      ol(2, li(p(text('g')))),
      p(),
    ),
  ],
  [
    'bare markers with their content on the next line',
    '- \n  - \n    - a\n- \n  ---',
    doc(ul(li(p(), ul(li(p(), ul(li(p(text('a'))))))), li(p(), hr)), p()),
  ],
  ['a bare marker before a blank line is an empty item', '- \n\n  a', doc(ul(li(p())), p(text('a')))],
  ['an HTML line break alone', '<br>', doc(p(hardBreak))],
  ['an item that starts with a block', '- # a', doc(ul(li(p(), h(1, text('a')))), p())],
];

describe('readMarkdown', () => {
  it.each(cases)('%s', (_name, markdown, expected) => {
    expect(readMarkdown(markdown, noteSchema).toJSON()).toEqual(expected.toJSON());
  });
});
