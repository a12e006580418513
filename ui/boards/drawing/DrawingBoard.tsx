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
import { loadStoredBoardText, replaceBoardText, type StoredBoardText } from '../boardRepository';
import { DrawingSaver } from './drawingSaver';
import { readStoredScene, type OpeningScene } from './drawingScene';
import './drawing.css';

// Stable, so the component does not rebuild its menus on every render. The theme follows the app
// and the drawing lives in the board, so switching the theme and the file commands would only
// let the two disagree; the copies to a file and the image export stay.
const UI_OPTIONS: Partial<UIOptions> = {
  canvasActions: { toggleTheme: false, loadScene: false, saveToActiveFile: false },
};
const CANVAS_PROPS = { [DRAWING_CANVAS_ATTRIBUTE]: '' };

interface OpenedDrawing {
  stored: StoredBoardText;
  scene: OpeningScene;
}

function DrawingCanvas({ boardId, opened }: { boardId: string; opened: OpenedDrawing }) {
  const theme = useUiState((state) => state.theme);
  const { scene } = opened;
  const [saver] = useState(() => {
    // Null once the board is deleted: nothing more is written to it.
    let stored: StoredBoardText | null = opened.stored;
    return new DrawingSaver<OrderedExcalidrawElement>(async (text) => {
      if (stored !== null) stored = await replaceBoardText(boardId, stored, text);
    }, window.location.origin);
  });
  const [initialData] = useState((): ExcalidrawInitialDataState => ({
    elements: scene.elements as ExcalidrawInitialDataState['elements'],
    appState: scene.appState,
    files: scene.files as BinaryFiles,
    scrollToContent: true,
  }));

  // Leaving the board, for another page or another board, writes a change still waiting.
  useEffect(
    () => () => {
      saver.save();
    },
    [saver],
  );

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
  // Undefined while the stored text is read; null when it cannot be read.
  const [opened, setOpened] = useState<OpenedDrawing | null | undefined>(undefined);

  useEffect(() => {
    let current = true;
    void loadStoredBoardText(boardId).then((stored) => {
      if (!current) return;
      const scene = readStoredScene(stored.text);
      setOpened(scene && { stored, scene });
    });
    return () => {
      current = false;
    };
  }, [boardId]);

  if (opened === undefined) return null;
  // A text this build cannot read stays as it is: nothing is shown, so nothing overwrites it.
  if (opened === null) return <div className="board-body-fill" data-testid="board-body" />;
  return <DrawingCanvas boardId={boardId} opened={opened} />;
}
