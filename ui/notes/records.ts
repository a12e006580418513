/** The record every list of notes shows; `excerpt` is the start of the content, not all of it. */
export interface NoteSummary {
  id: string;
  folderId: string | null;
  title: string;
  excerpt: string;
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
