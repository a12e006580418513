export { AppFrame } from './AppFrame';
export { firstFramePainted } from './firstFrame';
