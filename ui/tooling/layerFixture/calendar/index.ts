import { note } from '../notes';
import { piece } from '../shared';

export const day = note + piece;
