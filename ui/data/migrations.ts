import { nowMs } from './clock';
import type { Database } from './database';
import { newId } from './ids';
import { searchRowsOf } from './searchEntries';

export interface Migration {
  version: number;
  name: string;
  /** Each runs by itself, in order; all are "IF NOT EXISTS" so a half-run version can run again. */
  statements: readonly string[];
}

const TIMESTAMPS = 'created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, deleted_at INTEGER';
const SEARCH_COLUMNS = 'entity_type UNINDEXED, entity_id UNINDEXED, title, body';
const SEARCH_TOKENIZER = 'unicode61 remove_diacritics 2';
/** What each kind of searched entity puts in the index, and the side of zero its rows are on. */
const SEARCHED_KINDS = [
  { type: 'note', table: 'notes', body: 'content', upwards: true },
  { type: 'event', table: 'events', body: 'description', upwards: false },
] as const;
type SearchedKind = (typeof SEARCHED_KINDS)[number];

// Row numbers are handed out by hand, notes upwards from 1 and events downwards from -1: left to
// itself the index would number a note one past its highest row, below zero while only events exist.
function insertSearchRow({ type, body, upwards }: SearchedKind): string {
  const next = upwards
    ? 'coalesce((SELECT rowid FROM search_index WHERE rowid > 0 ORDER BY rowid DESC LIMIT 1), 0) + 1'
    : 'coalesce((SELECT rowid FROM search_index WHERE rowid < 0 ORDER BY rowid LIMIT 1), 0) - 1';
  return `INSERT INTO search_index (rowid, entity_type, entity_id, title, body) VALUES (
    ${next},
    '${type}', new.id, new.title, new.${body})`;
}

/** The triggers that keep a kind's entries in the index: one on insert, one on update. */
function searchTriggers(kind: SearchedKind): string[] {
  return [
    `CREATE TRIGGER IF NOT EXISTS ${kind.table}_search_ai AFTER INSERT ON ${kind.table} BEGIN
  ${insertSearchRow(kind)};
END`,
    `CREATE TRIGGER IF NOT EXISTS ${kind.table}_search_au AFTER UPDATE OF title, ${kind.body} ON ${kind.table} BEGIN
  DELETE FROM search_index WHERE rowid IN (${searchRowsOf('old.id')}) AND entity_type = '${kind.type}';
  ${insertSearchRow(kind)};
END`,
  ];
}

/**
 * The index rebuilt under another name with prefix terms of the given lengths and swapped in; each
 * entry keeps the row number `rowid` gives it (an expression over the old index's row). Its triggers
 * go first, since a rename is refused while a trigger names a table that is missing. Every step can
 * run again after a crash at any point: a missing index is recreated empty, the copy runs only into
 * an empty rebuild, and the row numbers it gives are final.
 */
function searchIndexRebuild(prefix: string, rowid: string): string[] {
  return [
    ...SEARCHED_KINDS.flatMap(({ table }) => [
      `DROP TRIGGER IF EXISTS ${table}_search_ai`,
      `DROP TRIGGER IF EXISTS ${table}_search_au`,
    ]),
    `CREATE VIRTUAL TABLE IF NOT EXISTS search_index USING fts5(${SEARCH_COLUMNS}, tokenize = '${SEARCH_TOKENIZER}')`,
    `CREATE VIRTUAL TABLE IF NOT EXISTS search_rebuild USING fts5(${SEARCH_COLUMNS}, tokenize = '${SEARCH_TOKENIZER}', prefix = '${prefix}')`,
    `INSERT INTO search_rebuild (rowid, entity_type, entity_id, title, body)
  SELECT ${rowid}, entity_type, entity_id, title, body
  FROM search_index WHERE NOT EXISTS (SELECT 1 FROM search_rebuild)`,
    'DROP TABLE search_index',
    'ALTER TABLE search_rebuild RENAME TO search_index',
    'CREATE INDEX IF NOT EXISTS idx_search_entity ON search_index_content(c1)',
    ...SEARCHED_KINDS.flatMap(searchTriggers),
  ];
}

/** Whether the migration rebuilds the search index by the swap, whose steps are not all additions. */
export function swapsSearchIndex(migration: Migration): boolean {
  return migration.statements.some((statement) => statement.includes('search_rebuild'));
}

export const MIGRATIONS: readonly Migration[] = [
  {
    version: 1,
    name: 'initial schema',
    statements: [
      'CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)',
      `CREATE TABLE IF NOT EXISTS folders (id TEXT PRIMARY KEY, parent_id TEXT, name TEXT NOT NULL, sort_order REAL NOT NULL DEFAULT 0, ${TIMESTAMPS})`,
      'CREATE INDEX IF NOT EXISTS idx_folders_parent ON folders(parent_id)',
      'CREATE INDEX IF NOT EXISTS idx_folders_updated ON folders(updated_at)',
      `CREATE TABLE IF NOT EXISTS notes (id TEXT PRIMARY KEY, folder_id TEXT, title TEXT NOT NULL DEFAULT '', content TEXT NOT NULL DEFAULT '', is_pinned INTEGER NOT NULL DEFAULT 0, daily_date TEXT, trashed_at INTEGER, ${TIMESTAMPS})`,
      'CREATE INDEX IF NOT EXISTS idx_notes_folder ON notes(folder_id)',
      'CREATE INDEX IF NOT EXISTS idx_notes_updated ON notes(updated_at)',
      'CREATE INDEX IF NOT EXISTS idx_notes_daily ON notes(daily_date)',
      `CREATE TABLE IF NOT EXISTS tags (id TEXT PRIMARY KEY, name TEXT NOT NULL, color TEXT, ${TIMESTAMPS})`,
      'CREATE INDEX IF NOT EXISTS idx_tags_name ON tags(name)',
      'CREATE INDEX IF NOT EXISTS idx_tags_updated ON tags(updated_at)',
      `CREATE TABLE IF NOT EXISTS note_tags (note_id TEXT NOT NULL, tag_id TEXT NOT NULL, ${TIMESTAMPS}, PRIMARY KEY (note_id, tag_id))`,
      'CREATE INDEX IF NOT EXISTS idx_note_tags_tag ON note_tags(tag_id)',
      'CREATE INDEX IF NOT EXISTS idx_note_tags_updated ON note_tags(updated_at)',
      `CREATE TABLE IF NOT EXISTS events (id TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('meeting', 'task')), title TEXT NOT NULL, description TEXT NOT NULL DEFAULT '', start_date TEXT NOT NULL, end_date TEXT NOT NULL, start_time TEXT, end_time TEXT, color TEXT, is_done INTEGER NOT NULL DEFAULT 0, rrule TEXT, ${TIMESTAMPS})`,
      'CREATE INDEX IF NOT EXISTS idx_events_range ON events(start_date, end_date)',
      'CREATE INDEX IF NOT EXISTS idx_events_updated ON events(updated_at)',
      `CREATE TABLE IF NOT EXISTS event_exceptions (event_id TEXT NOT NULL, occurrence_date TEXT NOT NULL, is_cancelled INTEGER NOT NULL DEFAULT 0, is_done INTEGER NOT NULL DEFAULT 0, ${TIMESTAMPS}, PRIMARY KEY (event_id, occurrence_date))`,
      'CREATE INDEX IF NOT EXISTS idx_event_exceptions_updated ON event_exceptions(updated_at)',
      `CREATE TABLE IF NOT EXISTS note_calendar_links (id TEXT PRIMARY KEY, note_id TEXT NOT NULL, event_id TEXT, date TEXT, ${TIMESTAMPS})`,
      'CREATE INDEX IF NOT EXISTS idx_ncl_note ON note_calendar_links(note_id)',
      'CREATE INDEX IF NOT EXISTS idx_ncl_event ON note_calendar_links(event_id)',
      'CREATE INDEX IF NOT EXISTS idx_ncl_date ON note_calendar_links(date)',
      'CREATE INDEX IF NOT EXISTS idx_ncl_updated ON note_calendar_links(updated_at)',
      'CREATE TABLE IF NOT EXISTS note_links (source_note_id TEXT NOT NULL, target_title TEXT NOT NULL COLLATE NOCASE, PRIMARY KEY (source_note_id, target_title))',
      'CREATE INDEX IF NOT EXISTS idx_note_links_target ON note_links(target_title)',
      "CREATE VIRTUAL TABLE IF NOT EXISTS search_index USING fts5(entity_type UNINDEXED, entity_id UNINDEXED, title, body, tokenize = 'unicode61 remove_diacritics 2')",
      `CREATE TRIGGER IF NOT EXISTS notes_search_ai AFTER INSERT ON notes BEGIN
  INSERT INTO search_index (entity_type, entity_id, title, body) VALUES ('note', new.id, new.title, new.content);
END`,
      `CREATE TRIGGER IF NOT EXISTS notes_search_au AFTER UPDATE OF title, content ON notes BEGIN
  DELETE FROM search_index WHERE entity_type = 'note' AND entity_id = old.id;
  INSERT INTO search_index (entity_type, entity_id, title, body) VALUES ('note', new.id, new.title, new.content);
END`,
      `CREATE TRIGGER IF NOT EXISTS events_search_ai AFTER INSERT ON events BEGIN
  INSERT INTO search_index (entity_type, entity_id, title, body) VALUES ('event', new.id, new.title, new.description);
END`,
      `CREATE TRIGGER IF NOT EXISTS events_search_au AFTER UPDATE OF title, description ON events BEGIN
  DELETE FROM search_index WHERE entity_type = 'event' AND entity_id = old.id;
  INSERT INTO search_index (entity_type, entity_id, title, body) VALUES ('event', new.id, new.title, new.description);
END`,
    ],
  },
  {
    version: 2,
    name: 'password vault',
    statements: [
      `CREATE TABLE IF NOT EXISTS vault (id TEXT PRIMARY KEY, salt TEXT NOT NULL, iterations INTEGER NOT NULL, wrapped_key TEXT NOT NULL, ${TIMESTAMPS})`,
      `CREATE TABLE IF NOT EXISTS credentials (id TEXT PRIMARY KEY, data TEXT NOT NULL, ${TIMESTAMPS})`,
      'CREATE INDEX IF NOT EXISTS idx_credentials_updated ON credentials(updated_at)',
      `CREATE TABLE IF NOT EXISTS credential_tags (credential_id TEXT NOT NULL, tag_id TEXT NOT NULL, ${TIMESTAMPS}, PRIMARY KEY (credential_id, tag_id))`,
      'CREATE INDEX IF NOT EXISTS idx_credential_tags_tag ON credential_tags(tag_id)',
      'CREATE INDEX IF NOT EXISTS idx_credential_tags_updated ON credential_tags(updated_at)',
    ],
  },
  {
    version: 3,
    name: 'boards',
    statements: [
      `CREATE TABLE IF NOT EXISTS boards (id TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('kanban', 'drawing', 'diagram')), title TEXT NOT NULL DEFAULT '', data TEXT NOT NULL DEFAULT '', ${TIMESTAMPS})`,
      'CREATE INDEX IF NOT EXISTS idx_boards_updated ON boards(updated_at)',
      `CREATE TABLE IF NOT EXISTS board_tags (board_id TEXT NOT NULL, tag_id TEXT NOT NULL, ${TIMESTAMPS}, PRIMARY KEY (board_id, tag_id))`,
      'CREATE INDEX IF NOT EXISTS idx_board_tags_tag ON board_tags(tag_id)',
      'CREATE INDEX IF NOT EXISTS idx_board_tags_updated ON board_tags(updated_at)',
      `CREATE TABLE IF NOT EXISTS kanban_columns (id TEXT PRIMARY KEY, board_id TEXT NOT NULL, title TEXT NOT NULL DEFAULT '', sort_order REAL NOT NULL DEFAULT 0, ${TIMESTAMPS})`,
      'CREATE INDEX IF NOT EXISTS idx_kanban_columns_board ON kanban_columns(board_id)',
      'CREATE INDEX IF NOT EXISTS idx_kanban_columns_updated ON kanban_columns(updated_at)',
      `CREATE TABLE IF NOT EXISTS kanban_cards (id TEXT PRIMARY KEY, board_id TEXT NOT NULL, column_id TEXT NOT NULL, title TEXT NOT NULL DEFAULT '', description TEXT NOT NULL DEFAULT '', due_date TEXT, is_done INTEGER NOT NULL DEFAULT 0, sort_order REAL NOT NULL DEFAULT 0, ${TIMESTAMPS})`,
      'CREATE INDEX IF NOT EXISTS idx_kanban_cards_board ON kanban_cards(board_id)',
      'CREATE INDEX IF NOT EXISTS idx_kanban_cards_due ON kanban_cards(due_date)',
      'CREATE INDEX IF NOT EXISTS idx_kanban_cards_updated ON kanban_cards(updated_at)',
      `CREATE TABLE IF NOT EXISTS kanban_card_tags (card_id TEXT NOT NULL, tag_id TEXT NOT NULL, ${TIMESTAMPS}, PRIMARY KEY (card_id, tag_id))`,
      'CREATE INDEX IF NOT EXISTS idx_kanban_card_tags_tag ON kanban_card_tags(tag_id)',
      'CREATE INDEX IF NOT EXISTS idx_kanban_card_tags_updated ON kanban_card_tags(updated_at)',
    ],
  },
  {
    version: 4,
    name: 'notes list index',
    statements: [
      // Every column the notes lists read, bodies left out: their reload scans this index alone
      // instead of every page of the notes table, which at 20,000 notes is a tenth of the reading
      // and of the mapped file pages the process keeps resident.
      'CREATE INDEX IF NOT EXISTS idx_notes_list ON notes(deleted_at, trashed_at, id, folder_id, title, is_pinned, daily_date, created_at, updated_at)',
    ],
  },
  {
    version: 5,
    name: 'search index by kind, with prefix terms',
    // Prefix terms of one to three letters: a search is typed one letter at a time, and without them
    // a short prefix merges the lists of every word it begins. Events go below zero, notes above:
    // each kind's search then reads only its own rows, where filtering by the kind column reads the
    // stored text of every match of the other kind.
    statements: searchIndexRebuild(
      '1 2 3',
      "CASE WHEN entity_type = 'event' AND rowid > 0 THEN -rowid ELSE rowid END",
    ),
  },
  {
    version: 6,
    name: 'search index with four-letter prefix terms',
    // Four letters too: Russian words share their first four letters by the hundred ("пере",
    // "пред", "прив"), and such a prefix merged the lists of all of them twice in every search.
    statements: searchIndexRebuild('1 2 3 4', 'rowid'),
  },
  {
    version: 7,
    name: 'note tags index for lists',
    statements: [
      // A list row's tags are looked up by note: with the row's deletion mark in the index too, the
      // lookup never reads the table, and the query of a 20,000-note list takes a fifth less time.
      'CREATE INDEX IF NOT EXISTS idx_note_tags_note_live ON note_tags(note_id, deleted_at, tag_id)',
    ],
  },
];

const CREATE_RECORD =
  'CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, applied_at INTEGER NOT NULL)';
/** Whether the record and the meta table both exist yet, asked of the schema so that it cannot fail. */
const RECORD_TABLES_PRESENT =
  "SELECT count(*) AS present FROM sqlite_master WHERE type = 'table' AND name IN ('schema_migrations', 'meta')";
/**
 * All that a start of an up-to-date database needs to know, read in one statement: the app draws
 * nothing until the migrations are done, and each round trip to the host costs 2-4 ms at that
 * point of a start.
 */
const RECORDED_STATE =
  "SELECT version, EXISTS (SELECT 1 FROM meta WHERE key = 'device_id') AS has_device_id FROM schema_migrations";

interface RecordedState {
  applied: Set<number>;
  hasDeviceId: boolean;
}

async function readRecordedState(db: Database): Promise<RecordedState> {
  const [tables] = await db.select<{ present: number }>(RECORD_TABLES_PRESENT);
  if (tables?.present === 2) {
    const rows = await db.select<{ version: number; has_device_id: number }>(RECORDED_STATE);
    return {
      applied: new Set(rows.map((row) => row.version)),
      hasDeviceId: rows.some((row) => row.has_device_id === 1),
    };
  }
  await db.execute(CREATE_RECORD);
  const rows = await db.select<{ version: number }>('SELECT version FROM schema_migrations');
  return { applied: new Set(rows.map((row) => row.version)), hasDeviceId: false };
}

/** Brings the schema up to date; a version runs when it is not recorded, whatever else is. */
export async function runMigrations(db: Database): Promise<void> {
  const { applied, hasDeviceId } = await readRecordedState(db);

  for (const migration of MIGRATIONS) {
    if (applied.has(migration.version)) continue;
    for (const statement of migration.statements) {
      await db.execute(statement);
    }
    await db.execute('INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)', [
      migration.version,
      nowMs(),
    ]);
  }

  if (!hasDeviceId) {
    await db.execute("INSERT OR IGNORE INTO meta (key, value) VALUES ('device_id', $1)", [newId()]);
  }
}
