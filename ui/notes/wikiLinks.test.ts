import { describe, expect, it } from 'vitest';
import { extractWikiLinks } from './wikiLinks';

describe('extractWikiLinks', () => {
  it.each<[string, string, string[]]>([
    [
      'trims titles, keeps first appearances',
      '[[ Alpha ]] [[alpha]] [[Альфа]] [[Alpha]]',
      ['Alpha', 'alpha', 'Альфа'],
    ],
    ['drops blank titles', '[[   ]] [[x]]', ['x']],
    ['ignores escaped brackets', '\\[\\[plain\\]\\] [[real]]', ['real']],
    ['does not span lines or nested brackets', '[[a\nb]] [[a[b]]] [[ok]]', ['ok']],
    ['takes adjacent links apart', '[[one]][[two]]', ['one', 'two']],
    ['finds links inside code too', '`[[code]]`', ['code']],
  ])('%s', (_case, markdown, titles) => {
    expect(extractWikiLinks(markdown)).toEqual(titles);
  });
});
