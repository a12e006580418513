import type { TestProject } from 'vitest/node';
import { endGroup, startDisplay } from '../../testing/virtualDisplay';

declare module 'vitest' {
  export interface ProvidedContext {
    display: string;
  }
}

/** One virtual display for the whole stage; every window of every file opens on it. */
export default async function setup(project: TestProject): Promise<() => Promise<void>> {
  const { server, display } = await startDisplay();
  project.provide('display', display);
  return () => endGroup(server);
}
