import { Download, LoaderCircle, PartyPopper, X } from 'lucide-react';
import { useEffect } from 'react';
import { getAppVersion } from '../data';
import { IconButton, useUiState } from '../shared';
import { NotesBox } from './NotesBox';
import { releaseNotesFor } from './releaseNotes';
import {
  CHECK_INTERVAL_MS,
  checkForUpdates,
  FIRST_CHECK_DELAY_MS,
  installUpdate,
  setWhatsNewOpen,
  useUpdateStore,
} from './updateStore';
import { isNewerVersion } from './versions';
import './updates.css';

/** Learns the running version and keeps the check schedule while mounted. */
function useUpdateSchedule() {
  useEffect(() => {
    let cancelled = false;
    getAppVersion().then(
      (currentVersion) => {
        if (!cancelled) useUpdateStore.setState({ currentVersion });
      },
      () => undefined,
    );
    const first = window.setTimeout(() => void checkForUpdates(), FIRST_CHECK_DELAY_MS);
    const repeating = window.setInterval(() => void checkForUpdates(), CHECK_INTERVAL_MS);
    return () => {
      cancelled = true;
      window.clearTimeout(first);
      window.clearInterval(repeating);
    };
  }, []);
}

/** After an update the new version's notes are shown once; a fresh installation shows none. */
function useReleaseNotesAfterUpdate() {
  const currentVersion = useUpdateStore((state) => state.currentVersion);
  const seenVersion = useUiState((state) => state.seenVersion);
  const setSeenVersion = useUiState((state) => state.setSeenVersion);
  useEffect(() => {
    if (!currentVersion) return;
    if (seenVersion === null) {
      setSeenVersion(currentVersion);
    } else if (isNewerVersion(currentVersion, seenVersion) && releaseNotesFor(currentVersion) !== '') {
      setWhatsNewOpen(true);
    }
  }, [currentVersion, seenVersion, setSeenVersion]);
}

function UpdateCard() {
  const { available, currentVersion, status, error } = useUpdateStore();
  const setSkippedUpdate = useUiState((state) => state.setSkippedUpdate);
  if (!available) return null;
  const installing = status === 'installing';
  const skip = () => {
    setSkippedUpdate(available.version);
  };
  return (
    <section className="update-card elevated-panel" role="dialog" aria-labelledby="update-card-title">
      <div className="update-card-head">
        <span className="update-card-icon update-card-icon-accent" aria-hidden>
          <Download size={18} />
        </span>
        <div className="update-card-titles">
          <h2 id="update-card-title">Доступна версия {available.version}</h2>
          <p>Сейчас установлена {currentVersion}</p>
        </div>
        {installing ? null : (
          <IconButton label="Закрыть" className="update-card-close" onClick={skip}>
            <X size={16} />
          </IconButton>
        )}
      </div>
      {available.notes !== '' ? <NotesBox text={available.notes} /> : null}
      {error !== null ? (
        <p className="update-card-error" role="alert">
          {error}
        </p>
      ) : null}
      {installing ? (
        <p className="update-card-progress" role="status">
          <LoaderCircle size={16} className="update-spinner" aria-hidden />
          Скачиваю… приложение перезапустится само
        </p>
      ) : (
        <div className="update-card-actions">
          <button type="button" className="update-button" onClick={skip}>
            Позже
          </button>
          <button
            type="button"
            className="update-button update-button-primary"
            onClick={() => void installUpdate(available)}
          >
            Обновить
          </button>
        </div>
      )}
    </section>
  );
}

function ReleaseNotesCard() {
  const currentVersion = useUpdateStore((state) => state.currentVersion);
  const setSeenVersion = useUiState((state) => state.setSeenVersion);
  const notes = releaseNotesFor(currentVersion);
  const close = () => {
    setWhatsNewOpen(false);
    setSeenVersion(currentVersion);
  };
  return (
    <section className="update-card elevated-panel" role="dialog" aria-labelledby="release-card-title">
      <div className="update-card-head">
        <span className="update-card-icon" aria-hidden>
          <PartyPopper size={18} />
        </span>
        <div className="update-card-titles">
          <h2 id="release-card-title">Noctavo {currentVersion}</h2>
          <p>Что нового в этой версии</p>
        </div>
        <IconButton label="Закрыть" className="update-card-close" onClick={close}>
          <X size={16} />
        </IconButton>
      </div>
      <NotesBox text={notes !== '' ? notes : 'Описание изменений не найдено.'} />
      <div className="update-card-actions">
        <button type="button" className="update-button update-button-primary" onClick={close}>
          Понятно
        </button>
      </div>
    </section>
  );
}

/** At most one card at the bottom right: an offered update first, else the notes of this version. */
export function UpdateNotices() {
  useUpdateSchedule();
  useReleaseNotesAfterUpdate();
  const available = useUpdateStore((state) => state.available);
  const status = useUpdateStore((state) => state.status);
  const whatsNewOpen = useUpdateStore((state) => state.whatsNewOpen);
  const currentVersion = useUpdateStore((state) => state.currentVersion);
  const skippedUpdate = useUiState((state) => state.skippedUpdate);

  if (available && (available.version !== skippedUpdate || status === 'installing')) {
    return <UpdateCard />;
  }
  if (whatsNewOpen && currentVersion) return <ReleaseNotesCard />;
  return null;
}
