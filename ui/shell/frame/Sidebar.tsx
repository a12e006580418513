import { NavLink } from 'react-router';
import { FolderTree } from '../../notes';
import { useNotesStore } from '../stores';
import { NAV_ITEMS, TRASH_ITEM, type NavItem } from './navItems';

function SidebarLink({ item, badge }: { item: NavItem; badge?: number }) {
  const Icon = item.icon;
  // NavLink marks the current page with aria-current and counts paths below its own as active.
  return (
    <NavLink
      to={item.path}
      className={({ isActive }) => (isActive ? 'sidebar-item sidebar-item-active' : 'sidebar-item')}
    >
      <Icon size={24} strokeWidth={1.75} aria-hidden />
      <span className="sidebar-item-label">{item.label}</span>
      {badge ? <span className="sidebar-item-badge">{badge}</span> : null}
    </NavLink>
  );
}

function TrashLink() {
  const trashedCount = useNotesStore((state) => state.trashed.length);
  return <SidebarLink item={TRASH_ITEM} badge={trashedCount} />;
}

export function ExpandedSidebar() {
  return (
    <nav className="sidebar sidebar-expanded" aria-label="Разделы">
      {NAV_ITEMS.filter((item) => item !== TRASH_ITEM).map((item) => (
        <SidebarLink key={item.path} item={item} />
      ))}
      <hr className="sidebar-separator" />
      <section className="sidebar-folders" aria-labelledby="sidebar-folders-heading">
        <FolderTree headingId="sidebar-folders-heading" />
      </section>
      <hr className="sidebar-separator" />
      <TrashLink />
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
