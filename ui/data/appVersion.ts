import { invokeHost } from './invokeHost';

export function getAppVersion(): Promise<string> {
  return invokeHost<string>('plugin:app|version');
}
