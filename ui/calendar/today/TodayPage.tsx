/** The Today page at /today (and /today?date=YYYY-MM-DD). */
export function TodayPage() {
  return null;
}
