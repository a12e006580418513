import { MoreVertical } from 'lucide-react';
import type { KeyboardEvent, MouseEvent } from 'react';
import { DropdownMenu, IconButton, type MenuItem } from '../shared';
import { TagChip, type Tag } from '../notes';
import { CopyButton } from './CopyButton';
import { deleteCredential } from './credentialActions';
import {
  credentialLink,
  displayTitle,
  fieldSummary,
  hostOf,
  type Credential,
  type CredentialIssues,
} from './credentials';
import { openCredentialLink } from './openLink';
import './vault.css';

export const CARD_TAG_LIMIT = 3;
const PASSWORD_MASK = '••••••••••';

// A press on a control inside the card is that control's; only the rest of the card opens the editor.
function isOnControl(event: MouseEvent): boolean {
  return event.target instanceof Element && event.target.closest('button, a, input') !== null;
}

export function CredentialCard(props: {
  credential: Credential;
  issues: CredentialIssues | undefined;
  tagsById: ReadonlyMap<string, Tag>;
  onOpen: () => void;
}) {
  const { credential, issues, tagsById, onOpen } = props;
  const title = displayTitle(credential);
  const link = credentialLink(credential);
  const linkText = link ? (hostOf(link.value) ?? link.value.trim()) : null;
  const showLink = link !== undefined && linkText !== null && linkText !== title;
  const summary = fieldSummary(credential, showLink ? link.id : null);
  const tags = credential.tagIds.flatMap((id) => tagsById.get(id) ?? []);
  const shownTags = tags.slice(0, CARD_TAG_LIMIT);

  const menuItems: MenuItem[] = [{ label: 'Изменить', onSelect: onOpen }];
  if (link) menuItems.push({ label: 'Открыть сайт', onSelect: () => void openCredentialLink(link.value) });
  menuItems.push({ label: 'Удалить', danger: true, onSelect: () => void deleteCredential(credential) });

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key === 'Enter' && event.target === event.currentTarget) onOpen();
  };

  return (
    <article
      className="credential-card"
      tabIndex={0}
      aria-label={title}
      onClick={(event) => {
        if (!isOnControl(event)) onOpen();
      }}
      onKeyDown={onKeyDown}
    >
      <div className="credential-card-head">
        <div className="credential-card-titles">
          <h3 className="credential-card-title" title={title}>
            {title}
          </h3>
          {showLink ? (
            <button
              type="button"
              className="credential-card-link"
              title={link.value}
              onClick={() => void openCredentialLink(link.value)}
            >
              {linkText}
            </button>
          ) : null}
        </div>
        <DropdownMenu
          items={menuItems}
          trigger={(open) => (
            <IconButton label="Ещё" onClick={open}>
              <MoreVertical size={18} aria-hidden />
            </IconButton>
          )}
        />
      </div>
      <div className="credential-card-row">
        <span className="credential-card-value" title={credential.login}>
          {credential.login}
        </span>
        <CopyButton value={credential.login} secret={false} label="Копировать логин" />
      </div>
      <div className="credential-card-row">
        <span className="credential-card-value credential-card-mask" aria-label="Пароль скрыт">
          {PASSWORD_MASK}
        </span>
        <CopyButton value={credential.password} secret label="Копировать пароль" />
      </div>
      {summary ? (
        <p className="credential-card-summary" title={summary}>
          {summary}
        </p>
      ) : null}
      {issues?.reused || issues?.weak || tags.length > 0 ? (
        <div className="credential-card-badges">
          {issues?.reused ? <span className="vault-badge">Повтор</span> : null}
          {issues?.weak ? <span className="vault-badge vault-badge-warning">Слабый</span> : null}
          {shownTags.map((tag) => (
            <TagChip key={tag.id} tag={tag} />
          ))}
          {tags.length > CARD_TAG_LIMIT ? (
            <span className="credential-card-more-tags">+{tags.length - CARD_TAG_LIMIT}</span>
          ) : null}
        </div>
      ) : null}
    </article>
  );
}
