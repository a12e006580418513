import { matchRoutes } from 'react-router';
import { describe, expect, it } from 'vitest';
import { boardPath, notePath, notesPath, todayPath } from './routePaths';

describe('route builders', () => {
  it.each([
    ['a daily note keeps its colon as %3A', notePath('daily:2025-03-05'), '/notes/daily%3A2025-03-05'],
    [
      'a plain note id',
      notePath('0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b'),
      '/notes/0190a1b2-c3d4-7e5f-8a9b-0c1d2e3f4a5b',
    ],
    ['a note id with a slash stays one segment', notePath('a/b'), '/notes/a%2Fb'],
    ['all notes', notesPath(), '/notes'],
    ['a null folder is all notes', notesPath(null), '/notes'],
    ['a folder', notesPath('f 1&x=y'), '/notes?folder=f%201%26x%3Dy'],
    ['a day', todayPath('2025-03-05'), '/today?date=2025-03-05'],
    ['a board', boardPath('b:1'), '/boards/b%3A1'],
    ['a board with no card', boardPath('b1', null), '/boards/b1'],
    ['a board with a card', boardPath('b1', 'c/2?'), '/boards/b1?card=c%2F2%3F'],
  ])('%s', (_, built, expected) => {
    expect(built).toBe(expected);
  });

  it.each(['daily:2025-03-05', 'a/b', 'ключ %41 #1'])('the note route gives back the id %j', (id) => {
    const [match] = matchRoutes([{ path: '/notes/:id' }], notePath(id)) ?? [];
    expect(match?.params.id).toBe(id);
  });

  it.each([
    ['folder', new URL(`x:${notesPath('f 1&x=y')}`), 'f 1&x=y'],
    ['card', new URL(`x:${boardPath('b', 'c&d=e #')}`), 'c&d=e #'],
  ])('the %s parameter reads back unchanged', (name, url, expected) => {
    expect(url.searchParams.get(name)).toBe(expected);
  });
});
