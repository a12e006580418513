import { confirmDialog, promptDialog } from '../shared';
import { refreshBoards } from '../boards';
import { refreshNotes } from './notesStore';
import type { Tag } from './records';
import { deleteTag, renameTag } from './tagRepository';

export async function renameTagWithPrompt(tag: Tag): Promise<void> {
  const name = await promptDialog({ title: 'Переименовать тег', initial: tag.name });
  if (name === null || name === tag.name) return;
  await renameTag(tag.id, name);
  await refreshNotes();
}

/** Resolves whether the tag was deleted, so a filter can drop it from its selection. */
export async function deleteTagWithConfirm(tag: Tag): Promise<boolean> {
  const confirmed = await confirmDialog({
    title: `Удалить тег «${tag.name}»?`,
    message: 'Тег будет снят со всех заметок, паролей, досок и карточек. Сами записи останутся.',
    confirmLabel: 'Удалить',
    danger: true,
  });
  if (!confirmed) return false;
  await deleteTag(tag.id);
  // Credentials are not reloaded: no store holds them yet, so no page shows their tags.
  await Promise.all([refreshNotes(), refreshBoards()]);
  return true;
}
