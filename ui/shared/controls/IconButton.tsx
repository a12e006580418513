import type { ComponentPropsWithRef } from 'react';
import './controls.css';

export type IconButtonProps = ComponentPropsWithRef<'button'> & {
  /** Both the tooltip and the accessible name: the icon alone says nothing to a screen reader. */
  label: string;
};

export function IconButton({ label, className, type = 'button', children, ...rest }: IconButtonProps) {
  return (
    <button
      {...rest}
      type={type}
      className={className ? `icon-button ${className}` : 'icon-button'}
      title={label}
      aria-label={label}
    >
      {children}
    </button>
  );
}
