import { Excalidraw } from '@excalidraw/excalidraw';
import '@excalidraw/excalidraw/index.css';
import type { OrderedExcalidrawElement } from '@excalidraw/excalidraw/element/types';
import type {
  AppState,
  BinaryFiles,
  ExcalidrawInitialDataState,
  UIOptions,
} from '@excalidraw/excalidraw/types';
import { useCallback, useEffect, useState } from 'react';
import { DRAWING_CANVAS_ATTRIBUTE, useUiState } from '../../shared';
import { loadStoredBoardText } from '../boardRepository';
import { drawingWrites, type DrawingWrites } from './drawingWrites';
import { DrawingSaver } from './drawingSaver';
import { readStoredScene } from './drawingScene';
import './drawing.css';

// Stable, so the component does not rebuild its menus on every render. The theme follows the app
// and the drawing lives in the board, so switching the theme and the file commands would only
// let the two disagree; the copies to a file and the image export stay.
const UI_OPTIONS: Partial<UIOptions> = {
  canvasActions: { toggleTheme: false, loadScene: false, saveToActiveFile: false },
};
const CANVAS_PROPS = { [DRAWING_CANVAS_ATTRIBUTE]: '' };

/**
 * The canvas, mounted at once while the board's text is read: the component builds its tools and
 * canvases meanwhile and draws the scene when the text arrives, instead of all of it after the
 * read. `onUnreadable` is called for a text this build cannot read.
 */
function DrawingCanvas({ boardId, onUnreadable }: { boardId: string; onUnreadable: () => void }) {
  const theme = useUiState((state) => state.theme);
  const [{ saver, initialData }] = useState(() => {
    // Made once the text is read; none for a text that cannot be read, so nothing is written.
    let writes: DrawingWrites | null = null;
    const writer = new DrawingSaver<OrderedExcalidrawElement>(
      {
        write: (segments) => writes?.write(segments) ?? Promise.resolve(),
        adopt: (segments) => writes?.adopt(segments),
      },
      window.location.origin,
    );
    const opening = loadStoredBoardText(boardId).then((read): ExcalidrawInitialDataState | null => {
      const scene = readStoredScene(read.text);
      if (scene === null) {
        onUnreadable();
        return null;
      }
      writes = drawingWrites(boardId, read);
      return {
        elements: scene.elements as ExcalidrawInitialDataState['elements'],
        appState: scene.appState,
        files: scene.files as BinaryFiles,
        scrollToContent: true,
      };
    });
    return { saver: writer, initialData: opening };
  });

  // Leaving the board, for another page or another board, writes a change still waiting.
  useEffect(
    () => () => {
      saver.save();
    },
    [saver],
  );

  // The component reports nothing while its scene loads, so its first report is the opened scene.
  const onChange = useCallback(
    (elements: readonly OrderedExcalidrawElement[], appState: AppState, files: BinaryFiles) => {
      saver.report(elements, appState, files);
    },
    [saver],
  );

  return (
    <div className="nv-drawing" {...CANVAS_PROPS}>
      <Excalidraw
        initialData={initialData}
        onChange={onChange}
        theme={theme}
        langCode="ru-RU"
        UIOptions={UI_OPTIONS}
      />
    </div>
  );
}

export default function DrawingBoard({ boardId }: { boardId: string }) {
  const [unreadable, setUnreadable] = useState(false);
  const markUnreadable = useCallback(() => {
    setUnreadable(true);
  }, []);
  // A text this build cannot read stays as it is: nothing is shown, so nothing overwrites it.
  if (unreadable) return <div className="board-body-fill" data-testid="board-body" />;
  return <DrawingCanvas key={boardId} boardId={boardId} onUnreadable={markUnreadable} />;
}
