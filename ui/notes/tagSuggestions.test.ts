import { describe, expect, it } from 'vitest';
import type { Tag } from './records';
import { suggestTags, type TagSuggestion } from './tagSuggestions';

function tag(id: string, name: string): Tag {
  return { id, name, color: null, createdAt: 1, updatedAt: 1, deletedAt: null };
}

const TAGS = [tag('w', 'работа'), tag('h', 'Дом'), tag('p', 'Проект'), tag('h2', 'домашнее')];

function shown(suggestions: TagSuggestion[]): string[] {
  return suggestions.map((entry) => (entry.kind === 'tag' ? entry.tag.id : `+${entry.name}`));
}

describe('suggestTags', () => {
  it.each([
    { input: '', chosen: [], expected: ['w', 'h', 'p', 'h2'] },
    { input: '   ', chosen: ['h'], expected: ['w', 'p', 'h2'] },
    { input: '#Работа', chosen: [], expected: ['w'] },
    { input: ' #РАБ ', chosen: [], expected: ['w', '+РАБ'] },
    { input: 'дом', chosen: [], expected: ['h', 'h2'] },
    // A chosen tag is not offered again, and its name is still not offered for creation.
    { input: 'Дом', chosen: ['h'], expected: ['h2'] },
    { input: 'работа', chosen: ['w'], expected: [] },
    { input: '##дом', chosen: [], expected: ['+#дом'] },
    { input: '#', chosen: [], expected: ['w', 'h', 'p', 'h2'] },
    { input: 'Отпуск', chosen: [], expected: ['+Отпуск'] },
  ])('"$input" with $chosen chosen offers $expected', ({ input, chosen, expected }) => {
    expect(shown(suggestTags(TAGS, chosen, input))).toEqual(expected);
  });
});
