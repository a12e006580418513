export { App } from './App';
export { startApp } from './startApp';
export { StartupFailure } from './StartupFailure';
