import { useCallback, useRef, useState } from 'react';
import { NoteEditor } from '../../notes';
import { DialogHost } from '../../shell/overlays';

const params = new URLSearchParams(location.search);

/**
 * A note editor with `?markdown=` as its body and `?readonly=1` to start read-only. "Сохранить"
 * calls the latest producer, the way the note page does when its timer fires.
 */
export function EditorBench() {
  const initial = params.get('markdown') ?? '';
  const [editable, setEditable] = useState(params.get('readonly') !== '1');
  const [saved, setSaved] = useState(initial);
  const [changes, setChanges] = useState(0);
  const [opened, setOpened] = useState<string[]>([]);
  const produce = useRef<() => string>(() => initial);

  const onChange = useCallback((producer: () => string) => {
    produce.current = producer;
    setChanges((count) => count + 1);
  }, []);

  const onWikiLinkClick = useCallback((title: string) => {
    setOpened((titles) => [...titles, title]);
  }, []);

  return (
    <div className="bench">
      <div className="bench-row">
        <button
          type="button"
          onClick={() => {
            setSaved(produce.current());
          }}
        >
          Сохранить
        </button>
        <label>
          <input
            type="checkbox"
            checked={!editable}
            onChange={(event) => {
              setEditable(!event.target.checked);
            }}
          />
          Только чтение
        </label>
      </div>
      <p>
        Изменений: <output aria-label="Изменений">{changes}</output>
      </p>
      <p>
        Открыты: <output aria-label="Открыты">{opened.join(', ')}</output>
      </p>
      <pre aria-label="Markdown">{saved}</pre>
      <NoteEditor
        initialMarkdown={initial}
        editable={editable}
        onChange={onChange}
        onWikiLinkClick={onWikiLinkClick}
      />
      <DialogHost />
    </div>
  );
}
