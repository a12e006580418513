import { useEffect, useState } from 'react';
import { todayDate } from '../calendarDates';

/** Milliseconds until the next local midnight, and a little more so the date has surely turned. */
function untilTomorrow(now = new Date()): number {
  const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  return midnight.getTime() - now.getTime() + 500;
}

/** Today's date, renewed at midnight: the start page is often left open overnight. */
export function useToday(): string {
  const [checks, setChecks] = useState(0);
  useEffect(() => {
    const timer = setTimeout(() => {
      setChecks((count) => count + 1);
    }, untilTomorrow());
    return () => {
      clearTimeout(timer);
    };
  }, [checks]);
  return todayDate();
}
