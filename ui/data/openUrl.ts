import { invokeHost } from './invokeHost';

/** Hands an address to the system browser; the host refuses anything but http, https, mailto and tel. */
export async function openUrl(url: string): Promise<void> {
  await invokeHost<null>('plugin:opener|open_url', { url });
}
