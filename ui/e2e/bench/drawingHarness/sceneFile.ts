/** The scene file the drawing perf runs write into the harness's build, where its page reads it. */
export const SCENE_FILE = 'bench-scene.excalidraw';
