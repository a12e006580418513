/**
 * The record every list of notes holds. It carries no part of the body: a row loads the excerpt it
 * shows by itself (noteExcerpts.ts).
 */
export interface NoteSummary {
  id: string;
  folderId: string | null;
  title: string;
  isPinned: boolean;
  dailyDate: string | null;
  tagIds: string[];
  createdAt: number;
  updatedAt: number;
  trashedAt: number | null;
}

export interface Tag {
  id: string;
  name: string;
  /** "#" and six hexadecimal digits; null means a colour derived from the id. */
  color: string | null;
  createdAt: number;
  updatedAt: number;
  deletedAt: number | null;
}

/** The whole stored note, body included; only the note page and the editors read it. */
export interface Note {
  id: string;
  folderId: string | null;
  title: string;
  /** Markdown. */
  content: string;
  isPinned: boolean;
  /** "yyyy-MM-dd" for a daily note. */
  dailyDate: string | null;
  trashedAt: number | null;
  createdAt: number;
  updatedAt: number;
  deletedAt: number | null;
}

/** A note whose body links to a given title. */
export interface Backlink {
  id: string;
  title: string;
}
