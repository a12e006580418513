import { day } from '../calendar';
import { host } from '../data';
import { note } from '../notes';
import { piece } from '../shared';

export const frame = day + host + note + piece;
