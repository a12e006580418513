import { KeyRound, Lock, MoreVertical, Plus, Search } from 'lucide-react';
import { useDeferredValue, useEffect, useMemo, useState } from 'react';
import { useSearchParams } from 'react-router';
import { DropdownMenu, EmptyState, IconButton, russianPlural, type MenuItem } from '../../shared';
import { offeredFilterTags, TagFilterBar, useNotesStore } from '../../notes';
import { CredentialGrid } from '../CredentialGrid';
import { CredentialEditor } from '../CredentialEditor';
import { credentialIssues, hasIssue, listCredentialsShown, type Credential } from '../credentials';
import { MasterPasswordDialog, type MasterPasswordMode } from '../MasterPasswordDialog';
import { initVault, lockVault } from '../vaultActions';
import { VaultLockScreen, VaultSetupScreen } from '../VaultScreens';
import { useVaultStore } from '../vaultStore';
import '../vault.css';

/** What the list holds until its first render is ready: no empty state flashes up meanwhile. */
const NOT_LISTED_YET: readonly Credential[] = [];

/** The credential being edited: a new one, or an existing one by id. */
type Editing = { kind: 'new' } | { kind: 'existing'; id: string };

function CredentialList() {
  const [params, setParams] = useSearchParams();
  const items = useVaultStore((state) => state.items);
  const isProtected = useVaultStore((state) => state.isProtected);
  const tags = useNotesStore((state) => state.tags);
  const tagsLoaded = useNotesStore((state) => state.loaded);
  const [query, setQuery] = useState('');
  const [selectedTagIds, setSelectedTagIds] = useState<string[]>([]);
  const [problemsOnly, setProblemsOnly] = useState(false);
  const [editing, setEditing] = useState<Editing | null>(null);
  const [dialogMode, setDialogMode] = useState<MasterPasswordMode | null>(null);

  // "new=1" opens the editor once and leaves the address, so going back does not open it again.
  const wantsNew = params.get('new') === '1';
  if (wantsNew && editing?.kind !== 'new') setEditing({ kind: 'new' });
  useEffect(() => {
    if (!wantsNew) return;
    setParams(
      (previous) => {
        const next = new URLSearchParams(previous);
        next.delete('new');
        return next;
      },
      { replace: true },
    );
  }, [wantsNew, setParams]);

  // A deleted tag may still be named by a credential loaded before; it is neither shown nor offered.
  // Until the tags have loaded, nothing can be told deleted.
  const liveItems = useMemo(() => {
    if (!tagsLoaded) return items;
    const live = new Set(tags.map((tag) => tag.id));
    return items.map((item) =>
      item.tagIds.every((id) => live.has(id))
        ? item
        : { ...item, tagIds: item.tagIds.filter((id) => live.has(id)) },
    );
  }, [items, tags, tagsLoaded]);
  const tagsById = useMemo(() => new Map(tags.map((tag) => [tag.id, tag])), [tags]);
  // Every password's strength and the cards follow in a render of their own, after the page around
  // them: drawn together, they held the frame that shows an unlocked vault past 50 ms.
  const listed = useDeferredValue(liveItems, NOT_LISTED_YET);
  const listing = listed === NOT_LISTED_YET && liveItems.length > 0;
  const issues = useMemo(() => credentialIssues(listed), [listed]);
  const problemCount = useMemo(
    () => listed.filter((item) => hasIssue(issues.get(item.id))).length,
    [listed, issues],
  );
  const offeredTags = useMemo(
    () => offeredFilterTags(tags, liveItems, selectedTagIds),
    [tags, liveItems, selectedTagIds],
  );
  const shown = useMemo(
    () => listCredentialsShown(listed, issues, { query, tagIds: selectedTagIds, problemsOnly }),
    [listed, issues, query, selectedTagIds, problemsOnly],
  );
  const editedCredential: Credential | null =
    editing?.kind === 'existing' ? (liveItems.find((item) => item.id === editing.id) ?? null) : null;

  const menuItems: MenuItem[] = isProtected
    ? [
        {
          label: 'Сменить мастер-пароль',
          onSelect: () => {
            setDialogMode('change');
          },
        },
        {
          label: 'Отключить мастер-пароль',
          onSelect: () => {
            setDialogMode('remove');
          },
        },
        { label: 'Заблокировать', icon: Lock, onSelect: lockVault },
      ]
    : [
        {
          label: 'Установить мастер-пароль',
          onSelect: () => {
            setDialogMode('set');
          },
        },
      ];

  return (
    <div className="passwords-page">
      {offeredTags.length > 0 ? (
        <TagFilterBar tags={offeredTags} selectedIds={selectedTagIds} onChange={setSelectedTagIds} />
      ) : null}
      <div className="passwords-heading-row">
        <h1 className="passwords-heading">
          Пароли
          {liveItems.length > 0 ? <span className="passwords-count">{liveItems.length}</span> : null}
        </h1>
        <label className="passwords-search">
          <Search size={18} aria-hidden />
          <input
            type="search"
            value={query}
            placeholder="Поиск по названию, логину, сайту"
            aria-label="Поиск по названию, логину, сайту"
            autoComplete="off"
            spellCheck={false}
            onChange={(event) => {
              setQuery(event.target.value);
            }}
          />
        </label>
        <button
          type="button"
          className="vault-button vault-button-primary"
          onClick={() => {
            setEditing({ kind: 'new' });
          }}
        >
          <Plus size={18} aria-hidden />
          Новый пароль
        </button>
        {isProtected ? (
          <IconButton label="Заблокировать" onClick={lockVault}>
            <Lock size={18} aria-hidden />
          </IconButton>
        ) : null}
        <DropdownMenu
          items={menuItems}
          width={260}
          trigger={(open) => (
            <IconButton label="Ещё" onClick={open}>
              <MoreVertical size={18} aria-hidden />
            </IconButton>
          )}
        />
      </div>

      {isProtected ? null : (
        <div className="vault-banner">
          <span>
            Пароли не защищены мастер-паролем — их может посмотреть любой, у кого есть доступ к этому
            компьютеру.
          </span>
          <button
            type="button"
            className="vault-banner-button"
            onClick={() => {
              setDialogMode('set');
            }}
          >
            Установить пароль
          </button>
        </div>
      )}
      {problemCount > 0 ? (
        <div className="vault-banner vault-banner-warning" role="status">
          <span>
            {problemCount} {russianPlural(problemCount, ['запись', 'записи', 'записей'])} со слабым или
            повторяющимся паролем
          </span>
          <button
            type="button"
            className="vault-banner-button"
            aria-pressed={problemsOnly}
            onClick={() => {
              setProblemsOnly(!problemsOnly);
            }}
          >
            {problemsOnly ? 'Показать все' : 'Показать'}
          </button>
        </div>
      ) : null}

      {listing ? null : shown.length === 0 ? (
        listed.length > 0 ? (
          <EmptyState
            icon={KeyRound}
            title="Ничего не найдено"
            description="Попробуйте изменить поиск или фильтр по тегам."
          />
        ) : (
          <EmptyState
            icon={KeyRound}
            title="Паролей пока нет"
            description="Добавьте первую запись — логин и пароль от любого сервиса."
          />
        )
      ) : (
        <CredentialGrid
          credentials={shown}
          issues={issues}
          tagsById={tagsById}
          onOpen={(credential) => {
            setEditing({ kind: 'existing', id: credential.id });
          }}
        />
      )}

      {editing && (editing.kind === 'new' || editedCredential) ? (
        <CredentialEditor
          key={editing.kind === 'new' ? 'new' : editing.id}
          credential={editedCredential}
          onClose={() => {
            setEditing(null);
          }}
        />
      ) : null}
      {dialogMode ? (
        <MasterPasswordDialog
          mode={dialogMode}
          onClose={() => {
            setDialogMode(null);
          }}
        />
      ) : null}
    </div>
  );
}

export function PasswordsPage() {
  const status = useVaultStore((state) => state.status);
  const [failure, setFailure] = useState<string | null>(null);

  useEffect(() => {
    initVault().catch((error: unknown) => {
      setFailure(error instanceof Error ? error.message : String(error));
    });
  }, []);

  if (failure !== null && status === 'loading') {
    return <EmptyState icon={KeyRound} title="Не удалось открыть хранилище" description={failure} />;
  }
  switch (status) {
    case 'loading':
      return null;
    case 'setup':
      return <VaultSetupScreen />;
    case 'locked':
      return <VaultLockScreen />;
    case 'unlocked':
      return <CredentialList />;
  }
}
