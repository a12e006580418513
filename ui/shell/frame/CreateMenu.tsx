import { format } from 'date-fns';
import { CircleCheck, KeyRound, NotebookPen, Plus, Users } from 'lucide-react';
import { useLocation, useNavigate } from 'react-router';
import { newNote } from '../../notes';
import { DropdownMenu, type MenuItem, notePath } from '../../shared';
import { openEventEditor, type EventKind } from '../../calendar';

function openNewEvent(kind: EventKind) {
  const today = format(new Date(), 'yyyy-MM-dd');
  openEventEditor({ defaults: { kind, startDate: today, endDate: today } });
}

export function CreateMenu() {
  const navigate = useNavigate();
  const { pathname, search } = useLocation();

  const createNote = async () => {
    // The folder parameter names a folder only on the notes list itself.
    const folderId = pathname === '/notes' ? new URLSearchParams(search).get('folder') : null;
    const id = await newNote(folderId);
    await navigate(notePath(id));
  };

  const items: MenuItem[] = [
    { label: 'Заметка', icon: NotebookPen, onSelect: () => void createNote() },
    {
      label: 'Встреча',
      icon: Users,
      onSelect: () => {
        openNewEvent('meeting');
      },
    },
    {
      label: 'Задача',
      icon: CircleCheck,
      onSelect: () => {
        openNewEvent('task');
      },
    },
    { label: 'Пароль', icon: KeyRound, onSelect: () => void navigate('/passwords?new=1') },
  ];

  return (
    <DropdownMenu
      items={items}
      trigger={(open) => (
        <button type="button" className="create-button" onClick={open}>
          <Plus size={20} aria-hidden />
          Создать
        </button>
      )}
    />
  );
}
