import type { Occurrence } from './records';

/**
 * Where kanban cards with a due date come from. The boards feature already tells the calendar about
 * its changes, so the calendar cannot import it back; the shell connects the two at start-up.
 */
export interface DueCardSource<Card> {
  listDueCards: (from: string, to: string) => Promise<Card[]>;
  /** Cards not done and due before `today`. */
  listOverdueCards: (today: string) => Promise<Card[]>;
  dueCardToOccurrence: (card: Card) => Occurrence;
  /** Ends with the boards and calendar reloads. */
  patchCard: (cardId: string, patch: { isDone: boolean }) => Promise<void>;
}

interface ConnectedCards {
  listDueOccurrences: (from: string, to: string) => Promise<Occurrence[]>;
  listOverdueOccurrences: (today: string) => Promise<Occurrence[]>;
  setCardDone: (cardId: string, done: boolean) => Promise<void>;
}

/** Until connected (in tests of the calendar alone) there are no cards. */
const NO_CARDS: ConnectedCards = {
  listDueOccurrences: () => Promise.resolve([]),
  listOverdueOccurrences: () => Promise.resolve([]),
  setCardDone: () => Promise.resolve(),
};

let connected = NO_CARDS;

export function connectDueCards<Card>(source: DueCardSource<Card> | null): void {
  connected = source
    ? {
        listDueOccurrences: async (from, to) =>
          (await source.listDueCards(from, to)).map((card) => source.dueCardToOccurrence(card)),
        listOverdueOccurrences: async (today) =>
          (await source.listOverdueCards(today)).map((card) => source.dueCardToOccurrence(card)),
        setCardDone: (cardId, done) => source.patchCard(cardId, { isDone: done }),
      }
    : NO_CARDS;
}

export function dueCards(): ConnectedCards {
  return connected;
}
