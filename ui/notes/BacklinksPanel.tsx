import { Link as LinkIcon } from 'lucide-react';
import { useEffect, useId, useState } from 'react';
import { Link } from 'react-router';
import { notePath } from '../shared';
import { useNotesStore } from './notesStore';
import { listBacklinks } from './noteLinks';
import type { Backlink } from './records';
import './backlinks.css';

/** The notes linking to the open one by its title as currently typed, not as last saved. */
export function BacklinksPanel({ noteId, title }: { noteId: string; title: string }) {
  const notes = useNotesStore((state) => state.notes);
  const [backlinks, setBacklinks] = useState<Backlink[]>([]);
  const headingId = useId();

  useEffect(() => {
    // Typing fires a read per keystroke and the answers can come back out of order; only the
    // latest request may fill the panel.
    let isCurrent = true;
    void listBacklinks(title, noteId).then((found) => {
      if (isCurrent) setBacklinks(found);
    });
    return () => {
      isCurrent = false;
    };
  }, [noteId, title, notes]);

  if (backlinks.length === 0) return null;
  return (
    <section className="backlinks" aria-labelledby={headingId}>
      <h2 id={headingId} className="backlinks-heading">
        Ссылаются на эту заметку · {backlinks.length}
      </h2>
      <ul className="backlinks-list">
        {backlinks.map((note) => (
          <li key={note.id}>
            <Link to={notePath(note.id)} className="backlinks-row">
              <LinkIcon size={16} aria-hidden="true" className="backlinks-icon" />
              <span className="backlinks-title">{note.title || 'Без названия'}</span>
            </Link>
          </li>
        ))}
      </ul>
    </section>
  );
}
