export { EmptyState } from './EmptyState';
export { IconButton, type IconButtonProps } from './IconButton';
