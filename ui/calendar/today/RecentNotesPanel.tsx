import { useMemo } from 'react';
import { Link } from 'react-router';
import { useNotesStore } from '../../notes';
import { formatTimeAgo, notePath } from '../../shared';
import { recentNotesOf } from './dayItems';
import { TodayPanel } from './TodayPanel';

export function RecentNotesPanel() {
  const notes = useNotesStore((state) => state.notes);
  const recent = useMemo(() => recentNotesOf(notes), [notes]);
  if (recent.length === 0) return null;
  return (
    <TodayPanel title="Недавние заметки">
      <ul className="recent-notes">
        {recent.map((note) => (
          <li key={note.id}>
            <Link to={notePath(note.id)} className="recent-note">
              <span className="recent-note-title">{note.title || 'Без названия'}</span>
              <span className="recent-note-time">{formatTimeAgo(note.updatedAt)}</span>
            </Link>
          </li>
        ))}
      </ul>
    </TodayPanel>
  );
}
