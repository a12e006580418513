export { DRAWING_CANVAS_ATTRIBUTE } from './drawingCanvas';
