export { getAppVersion } from './appVersion';
export { nowMs } from './clock';
export { COLOR_PALETTE, leastUsedColor, recordColor, type PaletteColor } from './colors';
export {
  DATABASE_CONNECTION,
  getDatabase,
  initDatabase,
  openDatabase,
  resetDatabaseForTests,
  type Database,
  type DatabaseFactory,
} from './database';
export { orderBeside, type FolderPosition } from './folderPlacement';
export { compareFolders, folderSubtree } from './folderTree';
export { dailyNoteId, newId } from './ids';
export { configureHostTransport, holdLargeReplies, type HostTransportConfig } from './invokeHost';
export { MIGRATIONS, runMigrations, type Migration } from './migrations';
export { openUrl } from './openUrl';
export { compareNames, normalizeKey } from './names';
export {
  ORDER_EPSILON,
  ORDER_STEP,
  orderForIndex,
  type KanbanOrderedTable,
  type OrderedSibling,
} from './ordering';
export { placeholders } from './placeholders';
export type { Folder, FolderRow } from './records';
export { mapRow, mapRows, type MappedRow } from './rowMapping';
export { SqlBridgeClient, type ExecuteResult, type Row, type SqlValue } from './sqlBridgeClient';
export { clearEntityTags, setEntityTags, TAG_JOIN_TABLES, type TagJoinTable } from './tagJoins';
export {
  backupFileName,
  backupPath,
  checkUpdate,
  installUpdateFromManifest,
  makePreUpdateBackup,
  type UpdateManifest,
} from './updates';
export {
  CARD_FIELD_COLUMNS,
  NOTE_FIELD_COLUMNS,
  updateFields,
  type CardPatch,
  type FieldColumns,
  type FieldPatch,
  type NotePatch,
} from './updateFields';
export { REMOVE_SEARCH_ENTRY } from './searchEntries';
export { segmentPatch, segmentsSpell, textPatch, type TextPatch } from './textPatch';
