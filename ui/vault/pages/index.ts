export { PasswordsPage } from './PasswordsPage';
