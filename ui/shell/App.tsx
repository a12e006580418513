import { RouterProvider } from 'react-router';
import { appRouter } from './appRouter';
import { ThemeFollower } from './theme';

export function App() {
  return (
    <>
      <ThemeFollower />
      <RouterProvider router={appRouter()} />
    </>
  );
}
