import { note } from '../notes';

export const fromFeature = note;
