import { ExternalLink, Plus, Trash2, Wand2, X } from 'lucide-react';
import { useRef, useState, type SyntheticEvent, type KeyboardEvent } from 'react';
import { confirmDialog, DropdownMenu, IconButton, ModalBackdrop } from '../shared';
import { TagPicker, useNotesStore } from '../notes';
import { CopyButton } from './CopyButton';
import { deleteCredential, saveCredential } from './credentialActions';
import {
  draftToData,
  initialDraft,
  isDraftChanged,
  knownLogins,
  newField,
  type CredentialDraft,
} from './credentialDraft';
import { displayTitle, FIELD_KINDS, type Credential, type CredentialField } from './credentials';
import { GeneratorPanel } from './GeneratorPanel';
import { DEFAULT_GENERATOR_OPTIONS, generatePassword, type GeneratorOptions } from './generator';
import { openCredentialLink } from './openLink';
import { SecretInput } from './SecretInput';
import { StrengthMeter } from './StrengthMeter';
import { useVaultStore } from './vaultStore';
import './vault.css';

const KNOWN_LOGINS_LIST = 'nv-known-logins';
// The reserved example domain, so the hint never points at a real site.
const LINK_PLACEHOLDER = 'example.com';

function FieldValue({ field, onChange }: { field: CredentialField; onChange: (value: string) => void }) {
  const label = field.label.trim() || 'Значение поля';
  if (field.kind === 'secret') {
    return (
      <>
        <SecretInput value={field.value} placeholder="" label={label} onChange={onChange} />
        <CopyButton value={field.value} secret label="Копировать" />
      </>
    );
  }
  const input = (
    <input
      className="vault-input"
      value={field.value}
      aria-label={label}
      placeholder={field.kind === 'url' ? LINK_PLACEHOLDER : ''}
      spellCheck={false}
      autoComplete="off"
      onChange={(event) => {
        onChange(event.target.value);
      }}
    />
  );
  if (field.kind === 'text') {
    return (
      <>
        {input}
        <CopyButton value={field.value} secret={false} label="Копировать" />
      </>
    );
  }
  return (
    <>
      {input}
      <IconButton
        label="Открыть ссылку"
        disabled={field.value.trim() === ''}
        onClick={() => void openCredentialLink(field.value)}
      >
        <ExternalLink size={18} aria-hidden />
      </IconButton>
    </>
  );
}

/** The modal that edits one credential, or makes a new one when `credential` is null. */
export function CredentialEditor({
  credential,
  onClose,
}: {
  credential: Credential | null;
  onClose: () => void;
}) {
  const items = useVaultStore((state) => state.items);
  const liveTags = useNotesStore((state) => state.tags);
  const tagsLoaded = useNotesStore((state) => state.loaded);
  const [initial] = useState(() => initialDraft(credential));
  const [draft, setDraft] = useState(initial);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [passwordShown, setPasswordShown] = useState(false);
  const [generatorOpen, setGeneratorOpen] = useState(false);
  const [generatorOptions, setGeneratorOptions] = useState<GeneratorOptions>(DEFAULT_GENERATOR_OPTIONS);
  const closing = useRef(false);

  const update = (patch: Partial<CredentialDraft>) => {
    setDraft((previous) => ({ ...previous, ...patch }));
    setError(null);
  };
  const updateField = (id: string, patch: Partial<CredentialField>) => {
    setDraft((previous) => ({
      ...previous,
      fields: previous.fields.map((field) => (field.id === id ? { ...field, ...patch } : field)),
    }));
    setError(null);
  };

  const generate = (options: GeneratorOptions) => {
    setGeneratorOptions(options);
    update({ password: generatePassword(options) });
    setPasswordShown(true);
    setGeneratorOpen(true);
  };

  const requestClose = async () => {
    if (closing.current) return;
    if (isDraftChanged(draft, initial)) {
      closing.current = true;
      const confirmed = await confirmDialog({
        title: 'Закрыть без сохранения?',
        message: 'Изменения будут потеряны.',
        confirmLabel: 'Закрыть',
        danger: true,
      });
      closing.current = false;
      if (!confirmed) return;
    }
    onClose();
  };

  const save = async (event: SyntheticEvent) => {
    event.preventDefault();
    if (saving) return;
    const data = draftToData(draft);
    if (typeof data === 'string') {
      setError(data);
      return;
    }
    // Tags deleted while the editor was open are left out; before the tags have loaded, none can be.
    const liveIds = new Set(liveTags.map((tag) => tag.id));
    const tagIds = tagsLoaded ? draft.tagIds.filter((id) => liveIds.has(id)) : draft.tagIds;
    setSaving(true);
    try {
      await saveCredential(data, tagIds, credential?.id);
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : String(failure));
      setSaving(false);
      return;
    }
    onClose();
  };

  const remove = async () => {
    if (credential && (await deleteCredential(credential))) onClose();
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== 'Escape' || event.defaultPrevented) return;
    event.stopPropagation();
    void requestClose();
  };

  const anyValue = draft.login.trim() !== '' || draft.fields.some((field) => field.value.trim() !== '');
  const titlePlaceholder = credential || anyValue ? displayTitle(draft) : 'Название, например GitHub';
  const logins = knownLogins(items, draft.login);

  return (
    <ModalBackdrop onDismiss={() => void requestClose()}>
      <form
        className="dialog credential-editor"
        role="dialog"
        aria-modal="true"
        aria-label={credential ? 'Изменить пароль' : 'Новый пароль'}
        onKeyDown={onKeyDown}
        onSubmit={(event) => void save(event)}
      >
        <div className="credential-editor-top">
          <input
            className="credential-editor-title"
            value={draft.title}
            placeholder={titlePlaceholder}
            aria-label="Название"
            autoFocus={!credential}
            autoComplete="off"
            onChange={(event) => {
              update({ title: event.target.value });
            }}
          />
          <IconButton label="Закрыть" onClick={() => void requestClose()}>
            <X size={20} aria-hidden />
          </IconButton>
        </div>

        <div className="credential-editor-rows">
          <span className="credential-editor-label">
            Логин<span className="vault-required"> *</span>
          </span>
          <div className="credential-editor-value">
            <input
              className="vault-input"
              value={draft.login}
              placeholder="Почта, телефон или имя"
              aria-label="Логин"
              list={KNOWN_LOGINS_LIST}
              autoComplete="off"
              spellCheck={false}
              onChange={(event) => {
                update({ login: event.target.value });
              }}
            />
            <datalist id={KNOWN_LOGINS_LIST}>
              {logins.map((login) => (
                <option key={login} value={login} />
              ))}
            </datalist>
            <CopyButton value={draft.login} secret={false} label="Копировать логин" />
          </div>

          <span className="credential-editor-label">
            Пароль<span className="vault-required"> *</span>
          </span>
          <div className="credential-editor-value">
            <SecretInput
              value={draft.password}
              placeholder="Пароль"
              shown={passwordShown}
              onShownChange={setPasswordShown}
              onChange={(password) => {
                update({ password });
              }}
            />
            <CopyButton value={draft.password} secret label="Копировать пароль" />
            <IconButton
              label="Сгенерировать пароль"
              onClick={() => {
                generate(generatorOptions);
              }}
            >
              <Wand2 size={18} aria-hidden />
            </IconButton>
          </div>
          {draft.password !== '' || generatorOpen ? (
            <div className="credential-editor-wide">
              <StrengthMeter password={draft.password} />
              {generatorOpen ? <GeneratorPanel options={generatorOptions} onChange={generate} /> : null}
            </div>
          ) : null}

          {draft.fields.map((field) => (
            <div key={field.id} className="credential-editor-field">
              <input
                className="credential-editor-field-label"
                value={field.label}
                aria-label="Название поля"
                autoComplete="off"
                onChange={(event) => {
                  updateField(field.id, { label: event.target.value });
                }}
              />
              <div className="credential-editor-value">
                <FieldValue
                  field={field}
                  onChange={(value) => {
                    updateField(field.id, { value });
                  }}
                />
                <IconButton
                  label="Удалить поле"
                  onClick={() => {
                    update({ fields: draft.fields.filter((other) => other.id !== field.id) });
                  }}
                >
                  <Trash2 size={18} aria-hidden />
                </IconButton>
              </div>
            </div>
          ))}

          <div className="credential-editor-wide">
            <DropdownMenu
              align="start"
              items={FIELD_KINDS.map((info) => ({
                label: info.name,
                onSelect: () => {
                  update({ fields: [...draft.fields, newField(info.kind)] });
                },
              }))}
              trigger={(open) => (
                <button type="button" className="vault-text-button" onClick={open}>
                  <Plus size={16} aria-hidden />
                  Добавить поле
                </button>
              )}
            />
          </div>

          <span className="credential-editor-label">Теги</span>
          <div className="credential-editor-value">
            <TagPicker
              tagIds={draft.tagIds}
              onChange={(tagIds) => {
                update({ tagIds });
              }}
            />
          </div>
        </div>

        <textarea
          className="vault-input credential-editor-notes"
          rows={2}
          value={draft.notes}
          placeholder="Заметка: секретный вопрос, коды восстановления…"
          aria-label="Заметка"
          onChange={(event) => {
            update({ notes: event.target.value });
          }}
        />

        {error ? (
          <p className="vault-error" role="alert">
            {error}
          </p>
        ) : null}

        <div className="dialog-actions">
          {credential ? (
            <button
              type="button"
              className="dialog-button credential-editor-delete"
              onClick={() => void remove()}
            >
              Удалить
            </button>
          ) : null}
          <button type="button" className="dialog-button" onClick={() => void requestClose()}>
            Отмена
          </button>
          <button type="submit" className="dialog-button dialog-button-primary" disabled={saving}>
            Сохранить
          </button>
        </div>
      </form>
    </ModalBackdrop>
  );
}
