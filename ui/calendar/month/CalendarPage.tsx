/** The month calendar at /calendar (and /calendar?month=YYYY-MM). */
export function CalendarPage() {
  return null;
}
