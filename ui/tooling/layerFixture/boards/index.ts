import { note } from '../notes';

export const board = 'board' + note;
