import { Brain, ChevronRight, ExternalLink, LoaderCircle, X } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { openUrl } from '../data';
import { IconButton, ModalBackdrop } from '../shared';
import {
  absoluteUrl,
  fetchLicenceList,
  filterLicences,
  LICENCE_GROUP_NAMES,
  packageKey,
  type LicenceList,
  type LicencePackage,
} from './licences';
import { closeLicencesPanel, useLicencesPanelStore } from './licencesPanelStore';
import { useUpdateStore } from './updateStore';
import './updates.css';

type Loading = { state: 'loading' } | { state: 'failed' } | { state: 'loaded'; list: LicenceList };

function PackageRow({
  item,
  texts,
  expanded,
  onToggle,
}: {
  item: LicencePackage;
  texts: readonly string[];
  expanded: boolean;
  onToggle: () => void;
}) {
  return (
    <li className="licence-row" data-testid="licence-row">
      <button type="button" className="licence-row-button" aria-expanded={expanded} onClick={onToggle}>
        <ChevronRight size={14} className={expanded ? 'licence-chevron-open' : undefined} aria-hidden />
        <span className="licence-name">{item.name}</span>
        <span className="licence-version">{item.version}</span>
        <span className="licence-expression" title={item.license}>
          {item.license}
        </span>
      </button>
      {expanded ? (
        <div className="licence-details">
          {item.url ? (
            <button
              type="button"
              className="licence-link"
              onClick={() => void openUrl(absoluteUrl(item.url ?? '')).catch(() => undefined)}
            >
              <ExternalLink size={12} aria-hidden />
              {item.url}
            </button>
          ) : null}
          {item.texts.map((index) => (
            <pre key={index} className="licence-text" data-testid="licence-text">
              {texts[index] ?? ''}
            </pre>
          ))}
        </div>
      ) : null}
    </li>
  );
}

function PanelBody() {
  const currentVersion = useUpdateStore((state) => state.currentVersion);
  const [loading, setLoading] = useState<Loading>({ state: 'loading' });
  const [search, setSearch] = useState('');
  const [expanded, setExpanded] = useState<string | null>(null);

  useEffect(() => {
    let cancelled = false;
    fetchLicenceList().then(
      (list) => {
        if (!cancelled) setLoading({ state: 'loaded', list });
      },
      () => {
        if (!cancelled) setLoading({ state: 'failed' });
      },
    );
    return () => {
      cancelled = true;
    };
  }, []);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') closeLicencesPanel();
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
    };
  }, []);

  const groups = useMemo(
    () => (loading.state === 'loaded' ? filterLicences(loading.list.packages, search) : []),
    [loading, search],
  );

  return (
    <div className="licences-panel elevated-panel" role="dialog" aria-modal aria-labelledby="licences-title">
      <header className="licences-head">
        <span className="licences-mark" aria-hidden>
          <Brain size={22} />
        </span>
        <div className="licences-titles">
          <h2 id="licences-title">Noctavo {currentVersion}</h2>
          <p>
            Приложение построено на свободных компонентах. Ниже — их авторы и лицензии, которые разрешают
            распространять их в составе программы при условии сохранения этих текстов.
          </p>
        </div>
        <IconButton label="Закрыть" onClick={closeLicencesPanel}>
          <X size={18} />
        </IconButton>
      </header>
      <label className="licences-search">
        <input
          type="search"
          autoFocus
          value={search}
          placeholder="Поиск по названию или лицензии"
          aria-label="Поиск по названию или лицензии"
          onChange={(event) => {
            setSearch(event.target.value);
          }}
        />
        {loading.state === 'loaded' ? (
          <span className="licences-total">{loading.list.packages.length}</span>
        ) : null}
      </label>
      <div className="licences-list">
        {loading.state === 'loading' ? (
          <LoaderCircle size={20} className="update-spinner" aria-label="Загрузка" />
        ) : null}
        {loading.state === 'failed' ? (
          <p className="licences-failed">Не удалось загрузить список лицензий.</p>
        ) : null}
        {loading.state === 'loaded'
          ? groups.map((group) => (
              <section
                key={group.source}
                className="licences-group"
                aria-label={LICENCE_GROUP_NAMES[group.source]}
              >
                <h3 className="licences-group-heading">
                  {LICENCE_GROUP_NAMES[group.source]} · {group.packages.length}
                </h3>
                <ul>
                  {group.packages.map((item) => {
                    const key = packageKey(item);
                    return (
                      <PackageRow
                        key={key}
                        item={item}
                        texts={loading.list.texts}
                        expanded={expanded === key}
                        onToggle={() => {
                          setExpanded(expanded === key ? null : key);
                        }}
                      />
                    );
                  })}
                </ul>
              </section>
            ))
          : null}
      </div>
    </div>
  );
}

/** The about panel: the free components the program is built from, with their licences. */
export function LicencesPanel() {
  const open = useLicencesPanelStore((state) => state.open);
  if (!open) return null;
  return (
    <ModalBackdrop onDismiss={closeLicencesPanel}>
      <PanelBody />
    </ModalBackdrop>
  );
}
