import { CalendarDays, FileText, Search } from 'lucide-react';
import {
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent,
} from 'react';
import { useNavigate } from 'react-router';
import { formatCalendarDate, openEventEditor } from '../calendar';
import { markdownToPlainText, useNotesStore } from '../notes';
import { ModalBackdrop, notePath } from '../shared';
import { splitHighlights, withoutHighlights } from './highlights';
import { panelPlacement } from './searchPlacement';
import { searchAll, type SearchHit } from './searchRepository';
import { createSearchRunner, type SearchRunner } from './searchRunner';
import { SEARCH_TRIGGER_ID } from './SearchTrigger';
import { useSearchStore } from './searchStore';
import './search.css';

/** Recently changed notes offered before anything is typed. */
export const RECENT_IN_SEARCH = 6;

const UNTITLED = 'Без названия';

interface ResultRow {
  type: 'note' | 'event';
  id: string;
  title: string;
  snippet: string;
  date: string | null;
}

interface Section {
  heading: string;
  rows: ResultRow[];
}

function eventMonthPath(date: string): string {
  return `/calendar?month=${date.slice(0, 7)}`;
}

function Highlighted({ text }: { text: string }) {
  return splitHighlights(text).map((piece, index) =>
    piece.marked ? (
      <mark key={index} className="search-mark">
        {piece.text}
      </mark>
    ) : (
      piece.text
    ),
  );
}

function measurePlacement(): CSSProperties {
  const rect = document.getElementById(SEARCH_TRIGGER_ID)?.getBoundingClientRect() ?? null;
  return panelPlacement(rect, window.innerWidth, window.innerHeight);
}

function usePanelPlacement(): CSSProperties {
  const [placement, setPlacement] = useState(measurePlacement);
  useLayoutEffect(() => {
    const onResize = () => {
      setPlacement(measurePlacement());
    };
    window.addEventListener('resize', onResize);
    return () => {
      window.removeEventListener('resize', onResize);
    };
  }, []);
  return placement;
}

/** The search overlay, drawn while the search store is open; mounted once by the application frame. */
export function SearchDialog() {
  const isOpen = useSearchStore((state) => state.isOpen);
  return isOpen ? <OpenSearchDialog /> : null;
}

function OpenSearchDialog() {
  const close = useSearchStore((state) => state.close);
  const navigate = useNavigate();
  const notes = useNotesStore((state) => state.notes);
  const placement = usePanelPlacement();
  const [text, setText] = useState('');
  /** The hits with the text they answer; null until the first answer to the text typed since empty. */
  const [answer, setAnswer] = useState<{ text: string; hits: SearchHit[] } | null>(null);
  const [active, setActive] = useState(0);
  const runner = useRef<SearchRunner | null>(null);
  const rowElements = useRef(new Map<number, HTMLElement>());

  useEffect(() => {
    const created = createSearchRunner(searchAll, (answeredText, hits) => {
      setAnswer({ text: answeredText, hits });
      setActive(0);
    });
    runner.current = created;
    return () => {
      created.dispose();
    };
  }, []);

  const isEmpty = text.trim() === '';
  const sections = useMemo((): Section[] => {
    if (isEmpty) {
      const recent = notes
        .toSorted((a, b) => b.updatedAt - a.updatedAt)
        .slice(0, RECENT_IN_SEARCH)
        .map((note): ResultRow => ({
          type: 'note',
          id: note.id,
          title: note.title,
          snippet: '',
          date: null,
        }));
      return [{ heading: 'Недавние заметки', rows: recent }];
    }
    const hits = answer?.hits ?? [];
    return [
      { heading: 'Заметки', rows: hits.filter((hit) => hit.type === 'note') },
      { heading: 'События', rows: hits.filter((hit) => hit.type === 'event') },
    ];
  }, [isEmpty, notes, answer]);
  const rows = sections.flatMap((section) => section.rows);
  const activeIndex = Math.min(active, rows.length - 1);

  useEffect(() => {
    rowElements.current.get(activeIndex)?.scrollIntoView({ block: 'nearest' });
  }, [activeIndex]);

  const changeText = (next: string) => {
    setText(next);
    if (next.trim() === '') {
      setAnswer(null);
      setActive(0);
    }
    runner.current?.change(next);
  };

  const openRow = (row: ResultRow) => {
    close();
    if (row.type === 'event' && row.date !== null) {
      void navigate(eventMonthPath(row.date));
      openEventEditor({ eventId: row.id, occurrenceDate: row.date });
    } else {
      void navigate(notePath(row.id));
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      setActive(Math.max(0, Math.min(activeIndex + 1, rows.length - 1)));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setActive(Math.max(activeIndex - 1, 0));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      const row = rows[activeIndex];
      if (row) openRow(row);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      close();
    }
  };

  let emptyMessage: string | null = null;
  if (rows.length === 0) {
    if (isEmpty) emptyMessage = 'Начните вводить запрос';
    else if (answer !== null) emptyMessage = 'Ничего не найдено';
  }

  let index = 0;
  return (
    <ModalBackdrop onDismiss={close}>
      <div
        className="search-panel elevated-panel"
        role="dialog"
        aria-modal="true"
        aria-label="Поиск"
        style={placement}
      >
        <div className="search-input-row">
          <Search size={20} className="search-input-icon" aria-hidden />
          <input
            className="search-input"
            role="combobox"
            aria-label="Поиск по заметкам и событиям"
            aria-expanded={rows.length > 0}
            aria-controls="search-results"
            aria-autocomplete="list"
            aria-activedescendant={rows.length > 0 ? `search-row-${String(activeIndex)}` : undefined}
            placeholder="Поиск по заметкам и событиям"
            autoFocus
            autoComplete="off"
            spellCheck={false}
            value={text}
            onChange={(event) => {
              changeText(event.target.value);
            }}
            onKeyDown={onKeyDown}
          />
          <kbd className="search-key-hint">Esc</kbd>
        </div>
        <div className="search-results" id="search-results" role="listbox" aria-label="Результаты поиска">
          {emptyMessage !== null && <p className="search-empty">{emptyMessage}</p>}
          {sections
            .filter((section) => section.rows.length > 0)
            .map((section) => (
              <div key={section.heading} role="group" aria-label={section.heading}>
                <div className="search-section-heading" aria-hidden>
                  {section.heading}
                </div>
                {section.rows.map((row) => {
                  const rowIndex = index++;
                  const snippet = markdownToPlainText(row.snippet);
                  const title = withoutHighlights(row.title).trim() === '' ? UNTITLED : row.title;
                  return (
                    <div
                      key={`${row.type}:${row.id}`}
                      id={`search-row-${String(rowIndex)}`}
                      ref={(element) => {
                        if (element) rowElements.current.set(rowIndex, element);
                        else rowElements.current.delete(rowIndex);
                      }}
                      className="search-row"
                      role="option"
                      aria-selected={rowIndex === activeIndex}
                      onMouseMove={() => {
                        if (rowIndex !== activeIndex) setActive(rowIndex);
                      }}
                      onMouseDown={(event) => {
                        // Keeps the focus, and the typed text, in the input.
                        event.preventDefault();
                      }}
                      onClick={() => {
                        openRow(row);
                      }}
                    >
                      <span className="search-row-icon" aria-hidden>
                        {row.type === 'event' ? <CalendarDays size={18} /> : <FileText size={18} />}
                      </span>
                      <span className="search-row-text">
                        <span className="search-row-line">
                          <span className="search-row-title">
                            <Highlighted text={title} />
                          </span>
                          {row.type === 'event' && row.date !== null && (
                            <span className="search-row-date">
                              {formatCalendarDate(row.date, 'd MMMM yyyy')}
                            </span>
                          )}
                        </span>
                        {withoutHighlights(snippet) !== '' && (
                          <span className="search-row-snippet">
                            <Highlighted text={snippet} />
                          </span>
                        )}
                      </span>
                    </div>
                  );
                })}
              </div>
            ))}
        </div>
      </div>
    </ModalBackdrop>
  );
}
