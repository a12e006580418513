import { RouterProvider } from 'react-router';
import { appRouter } from './appRouter';
import { ThemeFollower } from '../shared';

export function App() {
  return (
    <>
      <ThemeFollower />
      <RouterProvider router={appRouter()} />
    </>
  );
}
