/** Pause in typing after which the search runs. */
export const SEARCH_DELAY_MS = 120;

export interface SearchRunner {
  /** The text changed: the pending search is forgotten and a new one waits for a pause. */
  change: (text: string) => void;
  dispose: () => void;
}

/**
 * Runs `search` once per pause in typing and hands on only the answer to the newest text: an answer
 * that arrives after the text changed again is dropped, however late it comes. A failed search
 * hands on nothing, so the hits already shown stay. An empty text starts no search.
 */
export function createSearchRunner<T>(
  search: (text: string) => Promise<T>,
  onAnswer: (text: string, answer: T) => void,
  delayMs = SEARCH_DELAY_MS,
): SearchRunner {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let newest = 0;
  let disposed = false;

  const change = (text: string) => {
    clearTimeout(timer);
    const ticket = ++newest;
    if (disposed || text.trim() === '') return;
    timer = setTimeout(() => {
      search(text).then(
        (answer) => {
          if (ticket === newest) onAnswer(text, answer);
        },
        () => undefined,
      );
    }, delayMs);
  };

  return {
    change,
    dispose: () => {
      disposed = true;
      clearTimeout(timer);
      newest++;
    },
  };
}
