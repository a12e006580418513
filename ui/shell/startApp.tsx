import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { dueCardToOccurrence, listDueCards, listOverdueCards, patchCard } from '../boards';
import { connectDueCards } from '../calendar';
import { initDatabase } from '../data';
import { App } from './App';
import { StartupFailure } from './StartupFailure';
import { StartupWaiting } from './StartupWaiting';

/** Past this, a start still opening its database says so; a normal start is done long before. */
export const WAITING_NOTICE_MS = 400;

/**
 * Draws nothing until the database is open and migrated (a notice if that takes long); a failure
 * replaces the whole app.
 */
export async function startApp(container: HTMLElement): Promise<void> {
  const root = createRoot(container);
  const notice = setTimeout(() => {
    root.render(<StartupWaiting />);
  }, WAITING_NOTICE_MS);
  try {
    await initDatabase();
  } catch (error) {
    console.error(error);
    root.render(<StartupFailure error={error} />);
    return;
  } finally {
    clearTimeout(notice);
  }
  // Boards tell the calendar of their changes, so the calendar cannot reach them: its cards come from here.
  connectDueCards({ listDueCards, listOverdueCards, dueCardToOccurrence, patchCard });
  root.render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
