import { getDatabase, normalizeKey } from '../data';
import type { Backlink } from './records';
import { extractWikiLinks } from './wikiLinks';

/** Replaces the note's recorded link targets with those of its new content. */
export async function rebuildNoteLinks(id: string, content: string): Promise<void> {
  const db = getDatabase();
  await db.execute('DELETE FROM note_links WHERE source_note_id = $1', [id]);
  const targets = [...new Set(extractWikiLinks(content).map(normalizeKey))];
  if (targets.length === 0) return;
  // One statement for all targets: this runs on every autosave.
  const rows = targets.map((_, i) => `($1, $${i + 2})`).join(', ');
  await db.execute(`INSERT OR IGNORE INTO note_links (source_note_id, target_title) VALUES ${rows}`, [
    id,
    ...targets,
  ]);
}

/** Live notes other than `excludeId` that link to `title`, most recently changed first. */
export async function listBacklinks(title: string, excludeId: string): Promise<Backlink[]> {
  const target = normalizeKey(title);
  if (target === '') return [];
  return getDatabase().select<Backlink>(
    `SELECT n.id, n.title FROM note_links l JOIN notes n ON n.id = l.source_note_id
     WHERE l.target_title = $1 AND n.id <> $2 AND n.deleted_at IS NULL AND n.trashed_at IS NULL
     ORDER BY n.updated_at DESC`,
    [target, excludeId],
  );
}
