import { DRAWING_ASSET_FOLDER } from './drawingAssetFolder';

declare global {
  interface Window {
    EXCALIDRAW_ASSET_PATH?: string | string[];
  }
}

/**
 * Loads the drawing board's module. The component reads where its assets are as it loads, and
 * otherwise fetches its fonts from the network, so the address is set first, absolute, on the
 * origin the page came from (the app scheme in the window, the local server in a browser).
 */
export function loadDrawingBoard() {
  window.EXCALIDRAW_ASSET_PATH = new URL(`/${DRAWING_ASSET_FOLDER}/`, window.location.href).href;
  return import('./DrawingBoard');
}
