import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { dueCardToOccurrence, listDueCards, listOverdueCards, patchCard } from '../boards';
import { connectDueCards } from '../calendar';
import { holdLargeReplies, initDatabase } from '../data';
import { refreshNotes } from '../notes';
import { App } from './App';
import { firstFramePainted } from './frame';
import { StartupFailure } from './StartupFailure';
import { StartupWaiting } from './StartupWaiting';

/** Past this, a start still opening its database says so; a normal start is done long before. */
export const WAITING_NOTICE_MS = 400;

/** How long large replies wait for the first frame at most (see `firstFramePainted`). */
const FIRST_FRAME_WAIT_MS = 1_000;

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
  // The notes lists' replies run to megabytes with many notes, and taking one in before the start
  // page is drawn held that page back (parsing them, by a quarter of a second; receiving them in
  // the window, by 70 ms at 10,000 notes and 120 ms at 20,000).
  holdLargeReplies(firstFramePainted(FIRST_FRAME_WAIT_MS));
  // Asked for before the first render rather than as the frame mounts, or after it: the host then
  // reads them while the page renders and lays out (at 20,000 notes they arrived about 0.2 s sooner).
  void refreshNotes();
  root.render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
