import { StrictMode, useEffect, useState, type JSX } from 'react';
import { createRoot } from 'react-dom/client';
import '../../assets';
import { DropdownMenu, type MenuAlign, type MenuItem, ModalBackdrop, promptDialog } from '../../shared';
import { DialogHost } from '../../shell/overlays';
import { EditorBench } from './EditorBench';
import { EditorTiming } from './EditorTiming';
import './harness.css';
import { TagsBench } from './TagsBench';

/*
 * Component pages for the browser tests, chosen by `?view=`: real components in a real layout, for
 * what the app cannot reach yet or jsdom cannot measure. `?theme=dark` switches the palette.
 */

const params = new URLSearchParams(location.search);
document.documentElement.dataset.theme = params.get('theme') === 'dark' ? 'dark' : 'light';

/** A prompt with `?initial=`; its answer is written as JSON, so null and "null" stay apart. */
function PromptBench() {
  const [answer, setAnswer] = useState<string>('');
  const [pageEscapes, setPageEscapes] = useState(0);

  useEffect(() => {
    // Stands for a page or editor that also reacts to Escape.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setPageEscapes((count) => count + 1);
    };
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('keydown', onKeyDown);
    };
  }, []);

  const ask = async () => {
    const value = await promptDialog({
      title: 'Переименовать папку',
      initial: params.get('initial') ?? '',
    });
    setAnswer(JSON.stringify(value));
  };

  return (
    <div className="bench">
      <button type="button" onClick={() => void ask()}>
        Спросить
      </button>
      <p>
        Ответ: <output aria-label="Ответ">{answer}</output>
      </p>
      <p>
        Escape на странице: <output aria-label="Escape на странице">{pageEscapes}</output>
      </p>
      <DialogHost />
    </div>
  );
}

const ITEMS: readonly MenuItem[] = ['Переименовать', 'Переместить…', 'Закрепить', 'Удалить'].map((label) => ({
  label,
  danger: label === 'Удалить',
  onSelect: () => undefined,
}));

/** Triggers at the window's corners, each aligned so that the menu's wanted place leaves the window. */
const CORNERS: readonly { at: string; align: MenuAlign }[] = [
  { at: 'top left', align: 'end' },
  { at: 'bottom left', align: 'end' },
  { at: 'bottom right', align: 'start' },
];

function MenuBench() {
  return (
    <>
      {CORNERS.map(({ at, align }) => (
        <div key={at} className="bench-corner" data-at={at.replace(' ', '-')}>
          <DropdownMenu
            align={align}
            items={ITEMS}
            trigger={(open) => (
              <button type="button" onClick={open}>
                {at}
              </button>
            )}
          />
        </div>
      ))}
    </>
  );
}

/** A modal of its own, closed by Escape like the app's editors, with a menu inside. */
function DialogMenuBench() {
  const [open, setOpen] = useState(true);
  const [chosen, setChosen] = useState('');
  const items = ITEMS.map((item) => ({
    ...item,
    onSelect: () => {
      setChosen(item.label);
    },
  }));

  return (
    <div className="bench">
      <p>
        Выбрано: <output aria-label="Выбрано">{chosen}</output>
      </p>
      {open ? (
        <ModalBackdrop
          onDismiss={() => {
            setOpen(false);
          }}
        >
          <div
            className="dialog"
            role="dialog"
            aria-modal="true"
            aria-label="Окно"
            onKeyDown={(event) => {
              if (event.key === 'Escape') setOpen(false);
            }}
          >
            <DropdownMenu
              align="start"
              items={items}
              trigger={(openMenu) => (
                <button type="button" onClick={openMenu}>
                  Действия
                </button>
              )}
            />
          </div>
        </ModalBackdrop>
      ) : null}
    </div>
  );
}

const VIEWS: Record<string, () => JSX.Element> = {
  prompt: PromptBench,
  menus: MenuBench,
  'dialog-menu': DialogMenuBench,
  editor: EditorBench,
  'editor-timing': EditorTiming,
  tags: TagsBench,
};

const View = VIEWS[params.get('view') ?? ''];
const container = document.getElementById('root');
if (!container) throw new Error('В документе нет элемента #root');
createRoot(container).render(
  <StrictMode>{View ? <View /> : <p>Неизвестный вид: {params.get('view')}</p>}</StrictMode>,
);
