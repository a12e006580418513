import type { TestProject } from 'vitest/node';
import { startNoctavoDev } from './noctavoDev';

declare module 'vitest' {
  export interface ProvidedContext {
    hostBaseUrl: string;
    hostToken: string;
  }
}

export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  const host = await startNoctavoDev();
  project.provide('hostBaseUrl', host.baseUrl);
  project.provide('hostToken', host.token);
  return () => host.stop();
}
