export { DropdownMenu, type DropdownMenuProps, type MenuItem } from './DropdownMenu';
export type { MenuAlign } from './menuPlacement';
