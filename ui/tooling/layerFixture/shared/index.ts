import { host } from '../data';

export const piece = host;
