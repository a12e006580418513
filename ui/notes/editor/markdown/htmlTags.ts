const TAG =
  /^<(\/?)([A-Za-z][A-Za-z0-9-]*)((?:\s+[^\s"'>/=]+(?:\s*=\s*(?:"[^"]*"|'[^']*'|[^\s"'=<>`]+))?)*)\s*\/?>$/;
const ATTRIBUTE = /([^\s"'>/=]+)(?:\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'=<>`]+)))?/g;
const PIECES = /<\/?[A-Za-z][^>]*>|[^<]+|</g;

export interface HtmlTag {
  name: string;
  closing: boolean;
  attributes: ReadonlyMap<string, string>;
}

/** One HTML tag, or null when the text is not exactly a tag. */
export function parseHtmlTag(text: string): HtmlTag | null {
  const match = TAG.exec(text.trim());
  if (!match) return null;
  const attributes = new Map<string, string>();
  for (const attribute of (match[3] ?? '').matchAll(ATTRIBUTE)) {
    const name = attribute[1]?.toLowerCase();
    if (name) attributes.set(name, attribute[2] ?? attribute[3] ?? attribute[4] ?? '');
  }
  return { name: (match[2] ?? '').toLowerCase(), closing: match[1] === '/', attributes };
}

/** Splits HTML into tags and the text between them. */
export function splitHtml(html: string): string[] {
  return html.match(PIECES) ?? [];
}
