import { confirmDialog, promptDialog } from '../shared';
import { refreshNotes } from './notesStore';
import type { Tag } from './records';
import { deleteTag, renameTag } from './tagRepository';

/**
 * Reloads of the lists of other features that show tags. Those features build on notes (they use its
 * tag pieces), so notes cannot call them by name; each registers its reload here instead.
 */
const otherTagLists = new Set<() => Promise<void>>();

/** Runs `reload` after every tag deletion, beside the notes reload; returns the way to stop. */
export function reloadAfterTagDelete(reload: () => Promise<void>): () => void {
  otherTagLists.add(reload);
  return () => {
    otherTagLists.delete(reload);
  };
}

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
  await Promise.all([refreshNotes(), ...[...otherTagLists].map((reload) => reload())]);
  return true;
}
