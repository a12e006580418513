export { scrollParentOf } from './scrollParent';
