// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { UI_STATE_KEY, useUiState } from '../uiState';
import { ThemeFollower } from './ThemeFollower';

afterEach(cleanup);

it('writes the theme into data-theme on mount and on every change, and the page storage keeps it', () => {
  render(<ThemeFollower />);
  const initial = useUiState.getState().theme;
  expect(document.documentElement.dataset.theme).toBe(initial);

  act(() => {
    useUiState.getState().toggleTheme();
  });
  const toggled = initial === 'dark' ? 'light' : 'dark';
  expect(document.documentElement.dataset.theme).toBe(toggled);
  expect(JSON.parse(localStorage.getItem(UI_STATE_KEY) ?? 'null')).toMatchObject({
    state: { theme: toggled },
    version: 2,
  });
});
