import { useCallback, useEffect, useRef, useState } from 'react';

/** First and last day of a selection, whichever way it was dragged. */
export interface DayRange {
  from: string;
  to: string;
}

function rangeOf(anchor: string, current: string): DayRange {
  return anchor <= current ? { from: anchor, to: current } : { from: current, to: anchor };
}

/**
 * Days chosen by pressing on one day and moving onto another with the button held. The selection
 * lives only while the button is down: a release anywhere in the window ends it with `onChosen`.
 */
export function useDaySelection(onChosen: (range: DayRange) => void) {
  const [range, setRange] = useState<DayRange | null>(null);
  // The release handler reads the days from here: it is attached once per press, not per move.
  const days = useRef<{ anchor: string; current: string } | null>(null);
  const chosen = useRef(onChosen);
  useEffect(() => {
    chosen.current = onChosen;
  });

  const isSelecting = range !== null;
  useEffect(() => {
    if (!isSelecting) return;
    const finish = () => {
      const ended = days.current;
      days.current = null;
      setRange(null);
      if (ended) chosen.current(rangeOf(ended.anchor, ended.current));
    };
    window.addEventListener('mouseup', finish);
    return () => {
      window.removeEventListener('mouseup', finish);
    };
  }, [isSelecting]);

  const press = useCallback((date: string) => {
    days.current = { anchor: date, current: date };
    setRange(rangeOf(date, date));
  }, []);

  const point = useCallback((date: string) => {
    const held = days.current;
    if (!held || held.current === date) return;
    held.current = date;
    setRange(rangeOf(held.anchor, date));
  }, []);

  return { range, press, point };
}
