export { App } from './App';
export { APP_ROUTES, appRouter } from './appRouter';
export { AppFrame } from './frame';
export { DialogHost, FolderPickerHost } from './overlays';
export { startApp } from './startApp';
export { StartupFailure } from './StartupFailure';
