// @vitest-environment jsdom
import { expect, it } from 'vitest';
import { isSearchShortcut } from './searchShortcut';

document.body.innerHTML = `
  <main><p id="text"></p></main>
  <div data-drawing-canvas><div><canvas id="canvas"></canvas></div></div>`;
const text = document.getElementById('text');
const canvas = document.getElementById('canvas');

it.each([
  ['Ctrl+K on a Russian layout', { code: 'KeyK', ctrlKey: true }, text, true],
  ['the command key', { code: 'KeyK', metaKey: true }, text, true],
  ['K alone', { code: 'KeyK' }, text, false],
  ['a layout that puts K on another key', { code: 'KeyV', ctrlKey: true }, text, false],
  ['inside the drawing canvas', { code: 'KeyK', ctrlKey: true }, canvas, false],
  ['with no element target', { code: 'KeyK', ctrlKey: true }, window, true],
])('%s', (_, keys, target, expected) => {
  const event = { ctrlKey: false, metaKey: false, ...keys, target };
  expect(isSearchShortcut(event)).toBe(expected);
});
