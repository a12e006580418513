import { openUrl } from '../data';
import { confirmDialog } from '../shared';
import { normalizeUrl } from './credentials';

/**
 * Opens a credential's link in the system browser. A refusal is told to the user rather than thrown:
 * the host's error quotes the address, which must not end up on the console.
 */
export async function openCredentialLink(link: string): Promise<void> {
  try {
    await openUrl(normalizeUrl(link));
  } catch {
    await confirmDialog({
      title: 'Не удалось открыть ссылку',
      message: 'Открываются только адреса сайтов (http, https), почты (mailto) и телефонов (tel).',
    });
  }
}
