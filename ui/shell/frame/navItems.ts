import { Calendar, KeyRound, LayoutDashboard, NotebookPen, Sun, Trash, type LucideIcon } from 'lucide-react';

export interface NavItem {
  label: string;
  path: string;
  icon: LucideIcon;
}

export const NOTES_ITEM: NavItem = { label: 'Заметки', path: '/notes', icon: NotebookPen };
export const TRASH_ITEM: NavItem = { label: 'Корзина', path: '/trash', icon: Trash };

/** The sidebar's pages in display order; the expanded sidebar sets the trash apart below the folders. */
export const NAV_ITEMS: readonly NavItem[] = [
  { label: 'Сегодня', path: '/today', icon: Sun },
  NOTES_ITEM,
  { label: 'Календарь', path: '/calendar', icon: Calendar },
  { label: 'Доски', path: '/boards', icon: LayoutDashboard },
  { label: 'Пароли', path: '/passwords', icon: KeyRound },
  TRASH_ITEM,
];
