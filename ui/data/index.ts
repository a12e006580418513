export { getAppVersion } from './appVersion';
export { nowMs } from './clock';
export {
  DATABASE_CONNECTION,
  getDatabase,
  initDatabase,
  openDatabase,
  resetDatabaseForTests,
  type Database,
  type DatabaseFactory,
} from './database';
export { newId } from './ids';
export { configureHostTransport, type HostTransportConfig } from './invokeHost';
export { MIGRATIONS, runMigrations, type Migration } from './migrations';
export { SqlBridgeClient, type ExecuteResult, type Row, type SqlValue } from './sqlBridgeClient';
