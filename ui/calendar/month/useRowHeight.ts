import { useCallback, useState, type RefCallback } from 'react';
import { UNMEASURED_ROW_HEIGHT } from './weekLanes';

/**
 * The height of the element the returned ref is given to, measured when it mounts and again whenever
 * it is resized; the rows share the page's height, so a resized window changes the lanes that fit.
 */
export function useRowHeight(): [number, RefCallback<HTMLElement>] {
  const [height, setHeight] = useState(UNMEASURED_ROW_HEIGHT);
  const measure = useCallback((element: HTMLElement | null) => {
    if (!element) return;
    const observer = new ResizeObserver(() => {
      setHeight(element.offsetHeight);
    });
    observer.observe(element);
    return () => {
      observer.disconnect();
    };
  }, []);
  return [height, measure];
}
