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

const START_PATH = '/today';

export const APP_ROUTES: RouteObject[] = [
  {
    path: '/',
    element: <AppFrame />,
    errorElement: <UnmatchedPath />,
    children: [
      // "/" reached once the app runs (a start is sent straight to the start page, see below). A
      // loader, not a <Navigate> element: the router follows it before it renders, so no frame
      // shows the frame around an empty page.
      { index: true, loader: () => replace(START_PATH) },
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

/**
 * An address that names no page is the start page's before the router exists. Left to the index
 * route's loader, the router would start uninitialised and draw the start page only once that
 * loader's redirect had run: about 10 ms of every start in the window.
 */
function openNamelessAddressAtStartPage(): void {
  const { hash } = window.location;
  if (hash === '' || hash === '#' || hash === '#/') {
    window.history.replaceState(window.history.state, '', `#${START_PATH}`);
  }
}

/** Made on first use: the router starts listening to the address as soon as it exists. */
export function appRouter(): ReturnType<typeof createHashRouter> {
  if (!router) {
    openNamelessAddressAtStartPage();
    router = createHashRouter(APP_ROUTES);
  }
  return router;
}
