/** Picks the form that agrees with `count`: [1, 21, 101 …], [2–4, 22–24 …], [0, 5–20, 25 …]. */
export function russianPlural(count: number, forms: readonly [string, string, string]): string {
  const lastDigit = count % 10;
  const lastTwo = count % 100;
  if (lastDigit === 1 && lastTwo !== 11) return forms[0];
  if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 10 || lastTwo > 20)) return forms[1];
  return forms[2];
}
