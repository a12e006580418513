import {
  clearEntityTags,
  getDatabase,
  mapRow,
  mapRows,
  newId,
  normalizeKey,
  NOTE_FIELD_COLUMNS,
  nowMs,
  placeholders,
  REMOVE_SEARCH_ENTRY,
  setEntityTags,
  updateFields,
  type NotePatch,
} from '../data';
import type { ExcerptRow } from './noteExcerpts';
import { rebuildNoteLinks } from './noteLinks';
import type { Note, NoteSummary } from './records';

/** How much of the body a list row shows, at most. */
export const EXCERPT_LENGTH = 400;

/** Ids bound in one excerpt statement: a screen asks for a few dozen, a tall window for a few hundred. */
const EXCERPT_IDS_PER_QUERY = 500;

interface NoteSummaryRow {
  id: string;
  folder_id: string | null;
  title: string;
  is_pinned: number;
  daily_date: string | null;
  tag_ids: string | null;
  created_at: number;
  updated_at: number;
  trashed_at: number | null;
}

interface NoteRow {
  id: string;
  folder_id: string | null;
  title: string;
  content: string;
  is_pinned: number;
  daily_date: string | null;
  trashed_at: number | null;
  created_at: number;
  updated_at: number;
  deleted_at: number | null;
}

// Lists carry no bodies at all (rows load their excerpts, see noteExcerpts.ts); the tags come in the
// same statement rather than one query per note.
const SUMMARY_QUERY = `SELECT n.id, n.folder_id, n.title, n.is_pinned, n.daily_date,
  (SELECT group_concat(t.tag_id) FROM note_tags t WHERE t.note_id = n.id AND t.deleted_at IS NULL) AS tag_ids,
  n.created_at, n.updated_at, n.trashed_at
FROM notes n`;

/** Every live note, in no particular order: each list sorts as it shows them. */
export async function listNotes(): Promise<NoteSummary[]> {
  return getDatabase().selectRecords<NoteSummaryRow>(
    `${SUMMARY_QUERY} WHERE n.deleted_at IS NULL AND n.trashed_at IS NULL`,
  );
}

/** Notes in the trash, most recently trashed first. */
export async function listTrashedNotes(): Promise<NoteSummary[]> {
  return getDatabase().selectRecords<NoteSummaryRow>(
    `${SUMMARY_QUERY} WHERE n.deleted_at IS NULL AND n.trashed_at IS NOT NULL ORDER BY n.trashed_at DESC`,
  );
}

/**
 * The first `EXCERPT_LENGTH` characters of each note's body, with the `updatedAt` they belong to.
 * Notes deleted for ever meanwhile come back with their empty body; unknown ids are left out.
 */
export async function listNoteExcerpts(ids: readonly string[]): Promise<ExcerptRow[]> {
  const excerpts: ExcerptRow[] = [];
  for (let start = 0; start < ids.length; start += EXCERPT_IDS_PER_QUERY) {
    const chunk = ids.slice(start, start + EXCERPT_IDS_PER_QUERY);
    const rows = await getDatabase().select<{ id: string; updated_at: number; excerpt: string }>(
      `SELECT id, updated_at, substr(content, 1, ${EXCERPT_LENGTH}) AS excerpt FROM notes
       WHERE id IN (${placeholders(chunk.length, 1)})`,
      chunk,
    );
    excerpts.push(...mapRows(rows));
  }
  return excerpts;
}

/** The note, trashed or not; nothing for a note deleted for ever. */
export async function getNote(id: string): Promise<Note | undefined> {
  const [row] = await getDatabase().select<NoteRow>(
    `SELECT id, folder_id, title, content, is_pinned, daily_date, trashed_at, created_at, updated_at, deleted_at
     FROM notes WHERE id = $1 AND deleted_at IS NULL`,
    [id],
  );
  return row && mapRow(row);
}

/**
 * The live note a link to `title` opens: titles match after `normalizeKey`, which SQL cannot apply
 * (its lower() knows no Cyrillic), so the comparison runs here. Among equal titles the most recently
 * changed note wins; a note without a title is never a link target.
 */
export async function findNoteIdByTitle(title: string): Promise<string | undefined> {
  const key = normalizeKey(title);
  if (key === '') return undefined;
  const rows = await getDatabase().select<{ id: string; title: string }>(
    `SELECT id, title FROM notes WHERE deleted_at IS NULL AND trashed_at IS NULL AND title <> ''
     ORDER BY updated_at DESC`,
  );
  return rows.find((row) => normalizeKey(row.title) === key)?.id;
}

/** Inserts an empty note and returns its id; one clock reading keeps `created_at` = `updated_at`. */
export async function createNote(folderId: string | null = null, title = ''): Promise<string> {
  const id = newId();
  const now = nowMs();
  await getDatabase().execute(
    "INSERT INTO notes (id, folder_id, title, content, created_at, updated_at) VALUES ($1, $2, $3, '', $4, $4)",
    [id, folderId, title, now],
  );
  return id;
}

/** Writes the present fields; a new body also rewrites the note's recorded links. */
export async function updateNote(id: string, patch: NotePatch): Promise<void> {
  await updateFields('notes', NOTE_FIELD_COLUMNS, id, patch);
  if (patch.content !== undefined) await rebuildNoteLinks(id, patch.content);
}

/** A change of tags counts as a change of the note, so it moves up in "last changed" order. */
export async function setNoteTags(id: string, tagIds: readonly string[]): Promise<void> {
  await setEntityTags('note_tags', id, tagIds);
  await getDatabase().execute('UPDATE notes SET updated_at = $1 WHERE id = $2', [nowMs(), id]);
}

export async function trashNote(id: string): Promise<void> {
  await getDatabase().execute(
    'UPDATE notes SET trashed_at = $1, updated_at = $1 WHERE id = $2 AND trashed_at IS NULL AND deleted_at IS NULL',
    [nowMs(), id],
  );
}

/** Takes a note out of the trash; its folder is kept only while that folder is live. */
export async function restoreNote(id: string): Promise<void> {
  await getDatabase().execute(
    `UPDATE notes SET trashed_at = NULL, updated_at = $1,
       folder_id = (SELECT f.id FROM folders f WHERE f.id = notes.folder_id AND f.deleted_at IS NULL)
     WHERE id = $2 AND trashed_at IS NOT NULL AND deleted_at IS NULL`,
    [nowMs(), id],
  );
}

/**
 * Leaves a blank tombstone stamped with one time throughout. Links from other notes to its title
 * stay: they simply find no note any more.
 */
export async function deleteNoteForever(id: string): Promise<void> {
  const db = getDatabase();
  const now = nowMs();
  const { rowsAffected } = await db.execute(
    "UPDATE notes SET title = '', content = '', deleted_at = $1, updated_at = $1 WHERE id = $2 AND deleted_at IS NULL",
    [now, id],
  );
  if (rowsAffected === 0) return;
  await clearEntityTags('note_tags', id, now);
  await db.execute(
    'UPDATE note_calendar_links SET deleted_at = $1, updated_at = $1 WHERE note_id = $2 AND deleted_at IS NULL',
    [now, id],
  );
  await db.execute('DELETE FROM note_links WHERE source_note_id = $1', [id]);
  // The update above left an empty search entry behind; a tombstone is not searchable at all.
  await db.execute(REMOVE_SEARCH_ENTRY, [id, 'note']);
}

/** One note after another, so a failure leaves the notes before it deleted and the rest in the trash. */
export async function emptyTrash(): Promise<void> {
  const rows = await getDatabase().select<{ id: string }>(
    'SELECT id FROM notes WHERE deleted_at IS NULL AND trashed_at IS NOT NULL',
  );
  for (const { id } of rows) await deleteNoteForever(id);
}
