import { board } from '../boards';
import { piece } from '../shared';

export const note = piece + board;
