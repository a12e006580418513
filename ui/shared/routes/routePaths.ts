/** Every link to a page is built here, so an id with a reserved character still lands on its page. */

export function notePath(noteId: string): string {
  return `/notes/${encodeURIComponent(noteId)}`;
}

export function notesPath(folderId?: string | null): string {
  return folderId ? `/notes?folder=${encodeURIComponent(folderId)}` : '/notes';
}

export function todayPath(date: string): string {
  return `/today?date=${date}`;
}

export function boardPath(boardId: string, cardId?: string | null): string {
  const path = `/boards/${encodeURIComponent(boardId)}`;
  return cardId ? `${path}?card=${encodeURIComponent(cardId)}` : path;
}
