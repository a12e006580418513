import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { dueCardToOccurrence, listDueCards, listOverdueCards, patchCard } from '../boards';
import { connectDueCards } from '../calendar';
import { initDatabase } from '../data';
import { App } from './App';
import { StartupFailure } from './StartupFailure';

/** Draws nothing until the database is open and migrated; a failure replaces the whole app. */
export async function startApp(container: HTMLElement): Promise<void> {
  const root = createRoot(container);
  try {
    await initDatabase();
  } catch (error) {
    console.error(error);
    root.render(<StartupFailure error={error} />);
    return;
  }
  // Boards tell the calendar of their changes, so the calendar cannot reach them: its cards come from here.
  connectDueCards({ listDueCards, listOverdueCards, dueCardToOccurrence, patchCard });
  root.render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
