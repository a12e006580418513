import { getDatabase } from '../data';
import { buildMatchQuery } from './matchQuery';

/** Hits of each kind that one search returns, at most. */
export const SEARCH_LIMIT = 20;

/** U+0001 opens and U+0002 closes each highlighted stretch of `title` and `snippet`. */
export const HIGHLIGHT_OPEN = '\u0001';
export const HIGHLIGHT_CLOSE = '\u0002';

export interface SearchHit {
  type: 'note' | 'event';
  id: string;
  title: string;
  snippet: string;
  /** The event's start date (of its series, for a repeating one); null for notes. */
  date: string | null;
}

interface HitRow {
  id: string;
  title: string;
  snippet: string;
  date: string | null;
}

// Column 2 is the title and 3 the body; 14 tokens of the body around the matches make the snippet.
const HIT_COLUMNS = `highlight(search_index, 2, char(1), char(2)) AS title,
  snippet(search_index, 3, char(1), char(2), '…', 14) AS snippet`;

// Notes are numbered above zero in the index and events below it: bounding the row number keeps
// each search to the rows of its kind, where the kind column alone would read every stored match.
//
// A short prefix matches most notes, and ranked by the index's own sorted cursor every match is
// scored with a lookup of its length and then all of them sorted. The notes are therefore ranked
// in three steps: by row number and score alone (bm25_order, the host's ranking in bm25's order,
// with a sort that keeps only the best), joined with their notes, and the hits marked in one more
// pass. The first step keeps as many more than the limit as there are notes out of sight (trashed
// or deleted, still in the index), so that the live ones among them always fill the limit.
const NOTE_HITS = `WITH ranked AS (
  SELECT rowid AS entry, bm25_order(search_index, 'search_index') AS score FROM search_index
  WHERE search_index MATCH $1 AND rowid > 0
  ORDER BY score
  LIMIT $2 + (SELECT count(*) FROM notes WHERE deleted_at IS NOT NULL)
    + (SELECT count(*) FROM notes WHERE deleted_at IS NULL AND trashed_at IS NOT NULL)
), best AS MATERIALIZED (
  SELECT ranked.entry, ranked.score, n.id FROM ranked
  CROSS JOIN search_index_content c ON c.id = ranked.entry
  CROSS JOIN notes n ON n.id = c.c1
  WHERE c.c0 = 'note' AND n.deleted_at IS NULL AND n.trashed_at IS NULL
  ORDER BY ranked.score LIMIT $2
), marked AS MATERIALIZED (
  SELECT search_index.rowid AS entry, ${HIT_COLUMNS} FROM search_index
  WHERE search_index MATCH $1 AND search_index.rowid > 0
    AND +search_index.rowid IN (SELECT entry FROM best)
)
SELECT best.id AS id, marked.title, marked.snippet, NULL AS date
FROM best JOIN marked ON marked.entry = best.entry
ORDER BY best.score`;

const EVENT_HITS = `SELECT e.id AS id, ${HIT_COLUMNS}, e.start_date AS date
FROM search_index JOIN events e ON e.id = search_index.entity_id
WHERE search_index MATCH $1 AND search_index.rowid < 0 AND search_index.entity_type = 'event' AND e.deleted_at IS NULL
ORDER BY search_index.rank LIMIT $2`;

/** Notes, then events, each best first and at most `limit` of them; nothing is asked for an empty text. */
export async function searchAll(text: string, limit = SEARCH_LIMIT): Promise<SearchHit[]> {
  const match = buildMatchQuery(text);
  if (match === null) return [];
  const db = getDatabase();
  const [notes, events] = await Promise.all([
    db.select<HitRow>(NOTE_HITS, [match, limit]),
    db.select<HitRow>(EVENT_HITS, [match, limit]),
  ]);
  return [
    ...notes.map((row): SearchHit => ({ type: 'note', ...row, date: null })),
    ...events.map((row): SearchHit => ({ type: 'event', ...row })),
  ];
}
