import type { Linter } from 'eslint';

export const FEATURES: string[];
export const INTERFACE_FILES: string[];
export function interfaceLayers(basePath: string): Linter.Config[];
