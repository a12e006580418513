import '@excalidraw/excalidraw/index.css';
import type { ExcalidrawInitialDataState, ExcalidrawImperativeAPI } from '@excalidraw/excalidraw/types';
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { DRAWING_ASSET_FOLDER } from '../../../boards/drawing/drawingAssetFolder';
import { SCENE_FILE } from './sceneFile';

/*
 * The drawing component on a page of its own, with nothing of the app around it: the reference
 * the drawing board's figures are set against. It loads a scene file served beside the page (or
 * is given the scene text), parses it and draws it with the settings the board uses; the page
 * measures when the result is painted.
 */

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

interface BenchWindow {
  EXCALIDRAW_ASSET_PATH?: string;
  /** Draws the scene in `box`, where the board's canvas sits in the app, so both draw as much. */
  benchMount: (text: string, box: Box) => Promise<void>;
  /** Mounts the component to open the scene file served beside the page while it is read. */
  benchLoad: (box: Box) => Promise<void>;
  benchUnmount: () => void;
  benchSerialise: () => Promise<number>;
}

const page = window as unknown as Window & BenchWindow;
page.EXCALIDRAW_ASSET_PATH = new URL(`/${DRAWING_ASSET_FOLDER}/`, window.location.href).href;

const container = document.getElementById('root');
if (!container) throw new Error('no #root');
const root = createRoot(container);
const UI_OPTIONS = { canvasActions: { toggleTheme: false, loadScene: false, saveToActiveFile: false } };
let api: ExcalidrawImperativeAPI | null = null;

async function mount(
  initialData: ExcalidrawInitialDataState | Promise<ExcalidrawInitialDataState>,
  box: Box,
) {
  const { Excalidraw } = await import('@excalidraw/excalidraw');
  root.render(
    createElement(
      'div',
      {
        className: 'bench-drawing',
        style: { left: box.x, top: box.y, width: box.width, height: box.height },
      },
      createElement(Excalidraw, {
        initialData,
        theme: 'light',
        langCode: 'ru-RU',
        UIOptions: UI_OPTIONS,
        excalidrawAPI: (given: ExcalidrawImperativeAPI) => {
          api = given;
        },
      }),
    ),
  );
}

function sceneOf(text: string): ExcalidrawInitialDataState {
  return { ...(JSON.parse(text) as ExcalidrawInitialDataState), scrollToContent: true };
}

page.benchMount = (text, box) => mount(sceneOf(text), box);

// The component's own way to open a scene that is still being read: mounted at once with the
// read's promise as its initial data. The file is read afresh every round, as the board reads its
// row from the database every time it opens.
page.benchLoad = (box) =>
  mount(
    fetch(`/${SCENE_FILE}`, { cache: 'no-store' }).then(async (response) => {
      if (!response.ok) throw new Error(`the scene file answered ${String(response.status)}`);
      return sceneOf(await response.text());
    }),
    box,
  );

page.benchUnmount = () => {
  root.render(null);
  api = null;
};

/** How long the component's own file format takes to write the scene it holds. */
page.benchSerialise = async () => {
  const { serializeAsJSON } = await import('@excalidraw/excalidraw');
  if (!api) throw new Error('nothing is mounted');
  const start = performance.now();
  serializeAsJSON(api.getSceneElementsIncludingDeleted(), api.getAppState(), api.getFiles(), 'local');
  return performance.now() - start;
};
