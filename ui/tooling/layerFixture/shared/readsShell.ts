import { frame } from '../shell';

export const fromShell = frame;
