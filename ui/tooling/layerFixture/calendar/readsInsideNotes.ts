import { record } from '../notes/records';

export const inside = record;
