import {
  createHashRouter,
  isRouteErrorResponse,
  replace,
  useRouteError,
  type RouteObject,
} from 'react-router';
import type { ComponentType } from 'react';
import { loadBoardsPages } from '../boards';
import { loadCalendarPage, TodayPage } from '../calendar';
import { loadNotesPages } from '../notes';
import { loadPasswordsPage } from '../vault';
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

/**
 * A page whose code is loaded when it is first shown. Every start draws the start page, and the
 * other pages' code in the entry script cost each start 5-7 ms of parsing and running before
 * the first frame (a sixth of the script); a first visit to one of them waits for its few dozen
 * kilobytes instead.
 */
function loadedOnVisit<M>(load: () => Promise<M>, page: (module: M) => ComponentType): RouteObject['lazy'] {
  return async () => ({ Component: page(await load()) });
}

/** What a start at another page shows while that page's code loads: a few milliseconds of nothing. */
function NothingYet() {
  return null;
}

export const APP_ROUTES: RouteObject[] = [
  {
    path: '/',
    element: <AppFrame />,
    errorElement: <UnmatchedPath />,
    HydrateFallback: NothingYet,
    children: [
      // "/" reached once the app runs (a start is sent straight to the start page, see below). A
      // loader, not a <Navigate> element: the router follows it before it renders, so no frame
      // shows the frame around an empty page.
      { index: true, loader: () => replace(START_PATH) },
      { path: 'today', element: <TodayPage /> },
      { path: 'notes', lazy: loadedOnVisit(loadNotesPages, (m) => m.NotesListPage) },
      { path: 'notes/:id', lazy: loadedOnVisit(loadNotesPages, (m) => m.NotePage) },
      { path: 'calendar', lazy: loadedOnVisit(loadCalendarPage, (m) => m.CalendarPage) },
      { path: 'boards', lazy: loadedOnVisit(loadBoardsPages, (m) => m.BoardsPage) },
      { path: 'boards/:id', lazy: loadedOnVisit(loadBoardsPages, (m) => m.BoardPage) },
      { path: 'passwords', lazy: loadedOnVisit(loadPasswordsPage, (m) => m.PasswordsPage) },
      { path: 'trash', lazy: loadedOnVisit(loadNotesPages, (m) => m.TrashPage) },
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
