import { useUiState } from '../shared';
import { openLicencesPanel } from './licencesPanelStore';
import { releaseNotesFor } from './releaseNotes';
import { checkForUpdates, setWhatsNewOpen, useUpdateStore, type UpdateStore } from './updateStore';
import './updates.css';

function checkLabel({ status, error, available, checkedAt }: UpdateStore): string {
  if (status === 'checking') return 'Проверяю…';
  if (error !== null) return 'Сервер обновлений недоступен';
  if (available) return `Доступна ${available.version}`;
  if (checkedAt !== null) return 'Установлена последняя версия';
  return 'Проверить обновления';
}

/** Version, release notes and a manual check at the bottom of the expanded sidebar. */
export function VersionFooter() {
  const store = useUpdateStore();
  const setSkippedUpdate = useUiState((state) => state.setSkippedUpdate);
  if (!store.currentVersion) return null;
  const hasNotes = releaseNotesFor(store.currentVersion) !== '';
  return (
    <footer className="version-footer">
      <div>
        <button type="button" className="version-footer-link" onClick={openLicencesPanel}>
          Noctavo {store.currentVersion}
        </button>
        {hasNotes ? (
          <>
            {' · '}
            <button
              type="button"
              className="version-footer-link"
              onClick={() => {
                setWhatsNewOpen(true);
              }}
            >
              Что нового
            </button>
          </>
        ) : null}
      </div>
      <div>
        <button
          type="button"
          className="version-footer-link"
          disabled={store.status !== 'idle'}
          onClick={() => {
            // A postponed offer comes back once the user asks for a check.
            void checkForUpdates().then(() => {
              setSkippedUpdate(null);
            });
          }}
        >
          {checkLabel(store)}
        </button>
      </div>
    </footer>
  );
}
