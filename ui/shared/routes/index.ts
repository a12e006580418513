export { boardPath, notePath, notesPath, todayPath } from './routePaths';
