import { ExternalLink } from 'lucide-react';
import { useCallback, useEffect, useState, type MouseEvent } from 'react';
import { Link, useNavigate } from 'react-router';
import { dailyNoteId } from '../../data';
import { findOrCreateNoteByTitle, NoteEditor, type Note } from '../../notes';
import { notePath } from '../../shared';
import { createDailyNoteSaver, type DailyNoteSaver } from './dailyNoteSaver';
import { readDailyNote, saveDailyNote, trackDailyNoteWrite } from './saveDailyNote';

interface OpenedNote {
  /** The stored note, the trashed one included. */
  note: Note | undefined;
  saver: DailyNoteSaver;
}

/** One day's note; a fresh one for every day, so a write still pending goes to the day it was typed on. */
function DailyNoteOfDay({ date }: { date: string }) {
  const navigate = useNavigate();
  const [opened, setOpened] = useState<OpenedNote>();
  const saver = opened?.saver;

  useEffect(() => {
    let isCurrent = true;
    void readDailyNote(date).then((note) => {
      if (!isCurrent) return;
      const created = createDailyNoteSaver({
        exists: note !== undefined && note.trashedAt === null,
        store: (markdown) => saveDailyNote(date, markdown),
        onError: (error) => {
          console.error(error);
        },
        onWrite: (written) => {
          trackDailyNoteWrite(date, written);
        },
      });
      setOpened({ note, saver: created });
    });
    return () => {
      isCurrent = false;
    };
  }, [date]);

  useEffect(() => {
    if (!saver) return;
    // Closing the window unmounts nothing, so it is watched as well as leaving the page.
    const onPageHide = () => void saver.flush();
    window.addEventListener('pagehide', onPageHide);
    return () => {
      window.removeEventListener('pagehide', onPageHide);
      void saver.flush();
    };
  }, [saver]);

  /** Writes first: the page it leads to reads the note before a write made on leaving would land. */
  const goAfterSaving = useCallback(
    async (path: () => Promise<string>) => {
      await saver?.flush();
      await navigate(await path());
    },
    [saver, navigate],
  );

  const path = notePath(dailyNoteId(date));
  const openAsNote = (event: MouseEvent) => {
    event.preventDefault();
    void goAfterSaving(() => Promise.resolve(path));
  };

  return (
    <>
      <div className="daily-note-header">
        <h2 className="daily-note-title">Дневная заметка</h2>
        <Link to={path} className="daily-note-open" onClick={openAsNote}>
          <ExternalLink size={14} aria-hidden />
          Открыть как заметку
        </Link>
      </div>
      {opened ? (
        <NoteEditor
          initialMarkdown={opened.note?.content ?? ''}
          editable
          onChange={opened.saver.changeContent}
          onWikiLinkClick={(title) =>
            void goAfterSaving(async () => notePath(await findOrCreateNoteByTitle(title)))
          }
        />
      ) : null}
    </>
  );
}

/** The shown day's note, open for writing in place; it is made only once something is written. */
export function DailyNoteSection({ date }: { date: string }) {
  return (
    <section className="daily-note" aria-label="Дневная заметка">
      <DailyNoteOfDay key={date} date={date} />
    </section>
  );
}
