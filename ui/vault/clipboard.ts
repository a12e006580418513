export const CLIPBOARD_CLEAR_MS = 30_000;

let pendingWipe: ReturnType<typeof setTimeout> | null = null;

/**
 * Empties the clipboard if it still holds `copied`. Text the user has copied since, here or in
 * another program, is theirs and stays. When the clipboard cannot be read the secret may still be
 * there, so it is emptied all the same; a failing write is ignored, as nothing is left to do.
 */
async function wipe(copied: string): Promise<void> {
  try {
    if ((await navigator.clipboard.readText()) !== copied) return;
  } catch {
    // Not readable: fall through and empty it.
  }
  try {
    await navigator.clipboard.writeText('');
  } catch {
    // Nothing more can be done from the page.
  }
}

/** Writes the text; a secret is wiped CLIPBOARD_CLEAR_MS later unless something else is copied first. */
export async function copyToClipboard(text: string, secret: boolean): Promise<void> {
  if (pendingWipe !== null) clearTimeout(pendingWipe);
  pendingWipe = null;
  await navigator.clipboard.writeText(text);
  if (secret) {
    pendingWipe = setTimeout(() => {
      pendingWipe = null;
      void wipe(text);
    }, CLIPBOARD_CLEAR_MS);
  }
}
