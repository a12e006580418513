/** "$first, $first+1, …" for an `IN (…)` list whose values follow the statement's fixed ones. */
export function placeholders(count: number, first: number): string {
  return Array.from({ length: count }, (_, i) => `$${first + i}`).join(', ');
}
