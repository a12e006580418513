import type { NoteSummary } from '../notes/records';

/** A live, untitled-by-default list row for unit tests; `fields` override any part of it. */
export function noteSummary(id: string, fields: Partial<NoteSummary> = {}): NoteSummary {
  return {
    id,
    folderId: null,
    title: id,
    isPinned: false,
    dailyDate: null,
    tagIds: [],
    createdAt: 1,
    updatedAt: 1,
    trashedAt: null,
    ...fields,
  };
}
