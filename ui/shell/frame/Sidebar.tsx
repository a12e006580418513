import { NavLink } from 'react-router';
import type { Ref } from 'react';
import { FolderTree, useNotesStore, useRootDropTarget } from '../../notes';
import { VersionFooter } from '../../updates';
import { NAV_ITEMS, NOTES_ITEM, TRASH_ITEM, type NavItem } from './navItems';

interface SidebarLinkProps {
  item: NavItem;
  badge?: number;
  ref?: Ref<HTMLAnchorElement>;
  /** Something is dragged over this item, which takes it. */
  isDropTarget?: boolean;
}

function SidebarLink({ item, badge, ref, isDropTarget = false }: SidebarLinkProps) {
  const Icon = item.icon;
  // NavLink marks the current page with aria-current and counts paths below its own as active.
  return (
    <NavLink
      ref={ref}
      to={item.path}
      className={({ isActive }) =>
        ['sidebar-item', isActive && 'sidebar-item-active', isDropTarget && 'drop-target-over']
          .filter(Boolean)
          .join(' ')
      }
    >
      <Icon size={24} strokeWidth={1.75} aria-hidden />
      <span className="sidebar-item-label">{item.label}</span>
      {badge ? <span className="sidebar-item-badge">{badge}</span> : null}
    </NavLink>
  );
}

/** "Заметки" also takes dropped notes and folders out to the top level. */
function NotesLink() {
  const { attach, isDragOver } = useRootDropTarget('notes-nav');
  return <SidebarLink item={NOTES_ITEM} ref={attach} isDropTarget={isDragOver} />;
}

function TrashLink() {
  const trashedCount = useNotesStore((state) => state.trashed.length);
  return <SidebarLink item={TRASH_ITEM} badge={trashedCount} />;
}

export function ExpandedSidebar() {
  return (
    <nav className="sidebar sidebar-expanded" aria-label="Разделы">
      {NAV_ITEMS.filter((item) => item !== TRASH_ITEM).map((item) =>
        item === NOTES_ITEM ? <NotesLink key={item.path} /> : <SidebarLink key={item.path} item={item} />,
      )}
      <hr className="sidebar-separator" />
      <section className="sidebar-folders" aria-labelledby="sidebar-folders-heading">
        <FolderTree headingId="sidebar-folders-heading" />
      </section>
      <hr className="sidebar-separator" />
      <TrashLink />
      <VersionFooter />
    </nav>
  );
}

export function CompactSidebar() {
  return (
    <nav className="sidebar sidebar-compact" aria-label="Разделы">
      {NAV_ITEMS.map((item) => (
        <SidebarLink key={item.path} item={item} />
      ))}
    </nav>
  );
}
