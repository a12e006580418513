import {
  createHashRouter,
  isRouteErrorResponse,
  replace,
  useRouteError,
  type RouteObject,
} from 'react-router';
import { BoardPage, BoardsPage } from '../boards';
import { CalendarPage, TodayPage } from '../calendar';
import { NotePage, NotesListPage, TrashPage } from '../notes';
import { PasswordsPage } from '../vault';
import { AppFrame } from './frame';

/**
 * A path that matches no route reaches the root as a 404; it gets the frame with an empty content
 * area. Any other error is a fault and is not hidden behind an empty frame.
 */
function UnmatchedPath() {
  const error = useRouteError();
  if (isRouteErrorResponse(error) && error.status === 404) return <AppFrame />;
  throw error;
}

export const APP_ROUTES: RouteObject[] = [
  {
    path: '/',
    element: <AppFrame />,
    errorElement: <UnmatchedPath />,
    children: [
      // A loader, not a <Navigate> element: the router follows it before its first render, so the
      // first frame already shows the start page instead of the frame around an empty page.
      { index: true, loader: () => replace('/today') },
      { path: 'today', element: <TodayPage /> },
      { path: 'notes', element: <NotesListPage /> },
      { path: 'notes/:id', element: <NotePage /> },
      { path: 'calendar', element: <CalendarPage /> },
      { path: 'boards', element: <BoardsPage /> },
      { path: 'boards/:id', element: <BoardPage /> },
      { path: 'passwords', element: <PasswordsPage /> },
      { path: 'trash', element: <TrashPage /> },
    ],
  },
];

let router: ReturnType<typeof createHashRouter> | undefined;

/** Made on first use: the router starts listening to the address as soon as it exists. */
export function appRouter(): ReturnType<typeof createHashRouter> {
  router ??= createHashRouter(APP_ROUTES);
  return router;
}
