import type { CSSProperties, ReactNode } from 'react';
import { recordColor } from '../data';
import type { Tag } from './records';
import './tags.css';

export type TagChipSize = 'small' | 'medium';
export type TagChipVariant = 'solid' | 'tinted';

export function TagChip({
  tag,
  size = 'small',
  variant = 'tinted',
  children,
}: {
  tag: Tag;
  size?: TagChipSize;
  variant?: TagChipVariant;
  /** Drawn after the name inside the chip, such as a remove button. */
  children?: ReactNode;
}) {
  return (
    <span
      className={`tag-chip tag-chip-${size} tag-chip-${variant}`}
      style={{ '--tag-color': recordColor(tag) } as CSSProperties}
    >
      <span className="tag-dot" aria-hidden="true" />
      <span className="tag-chip-name">{tag.name}</span>
      {children}
    </span>
  );
}
