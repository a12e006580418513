// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { useCalendarStore } from '../../calendar';
import { CreateMenu } from './CreateMenu';

// East of UTC, just after local midnight: the UTC date is still the day before.
const ORIGINAL_TZ = process.env.TZ;
beforeEach(() => {
  process.env.TZ = 'Asia/Vladivostok';
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date('2025-03-04T14:30:00Z'));
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  process.env.TZ = ORIGINAL_TZ;
  useCalendarStore.getState().closeEditor();
});

it.each([
  ['Встреча', 'meeting'],
  ['Задача', 'task'],
])('"%s" opens the event editor for a new %s on the local today', async (label, kind) => {
  const router = createMemoryRouter([{ path: '*', element: <CreateMenu /> }]);
  render(<RouterProvider router={router} />);

  await userEvent.click(screen.getByRole('button', { name: 'Создать' }));
  await userEvent.click(screen.getByRole('menuitem', { name: label }));

  expect(useCalendarStore.getState().editor).toEqual({
    defaults: { kind, startDate: '2025-03-05', endDate: '2025-03-05' },
  });
  expect(router.state.location.pathname).toBe('/');
});
