/** The form under which names are matched without regard to case or surrounding blanks. */
export function normalizeKey(text: string): string {
  return text.trim().toLocaleLowerCase('ru');
}

// One collator for the whole page: building a collator costs far more than a comparison.
const nameCollator = new Intl.Collator('ru', { sensitivity: 'base', numeric: true });

/** Orders names as a reader expects: case and diacritics ignored, "Папка 2" before "Папка 10". */
export function compareNames(a: string, b: string): number {
  return nameCollator.compare(a, b);
}
