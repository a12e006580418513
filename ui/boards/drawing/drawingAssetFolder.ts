/**
 * The folder of the application's files where the drawing component finds its fonts: the build
 * copies them there, and the host serves them like the rest of the interface.
 */
export const DRAWING_ASSET_FOLDER = 'excalidraw-assets';
