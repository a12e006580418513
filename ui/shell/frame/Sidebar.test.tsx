// @vitest-environment jsdom
import { act, cleanup, render, screen, within } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, expect, it } from 'vitest';
import { type NoteSummary, useNotesStore } from '../../notes';
import { noteSummary } from '../../testing/noteSummaries';
import { CompactSidebar, ExpandedSidebar } from './Sidebar';

afterEach(() => {
  cleanup();
  useNotesStore.setState({ trashed: [] });
});

function trashed(count: number): NoteSummary[] {
  return Array.from({ length: count }, (_, index) => noteSummary(`n${index}`, { title: '', trashedAt: 1 }));
}

function trashLink(sidebar: 'expanded' | 'compact') {
  const element = sidebar === 'expanded' ? <ExpandedSidebar /> : <CompactSidebar />;
  render(<RouterProvider router={createMemoryRouter([{ path: '*', element }])} />);
  return within(screen.getByRole('navigation')).getByRole('link', { name: /Корзина/ });
}

it('the expanded trash item counts the trashed notes and drops the badge when the trash empties', () => {
  useNotesStore.setState({ trashed: trashed(3) });
  const link = trashLink('expanded');
  expect(link.textContent).toBe('Корзина3');

  act(() => {
    useNotesStore.setState({ trashed: [] });
  });
  expect(link.textContent).toBe('Корзина');
});

it('the compact sidebar never shows the badge', () => {
  useNotesStore.setState({ trashed: trashed(2) });
  expect(trashLink('compact').textContent).toBe('Корзина');
});
