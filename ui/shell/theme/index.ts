export { ThemeFollower } from './ThemeFollower';
