import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { contentSecurityPolicy, withContentSecurityPolicy } from './contentSecurityPolicy';

const hashOf = (text: string) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;

describe('content security policy', () => {
  it('allows only own scripts when there is no inline script', () => {
    const html =
      '<html><head><script type="module" crossorigin src="/assets/index.js"></script></head></html>';
    expect(contentSecurityPolicy(html)).toBe(
      "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data: blob:; font-src 'self'; " +
        "connect-src 'self'; object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'",
    );
  });

  it('hashes each inline script exactly as written, whitespace and non-ASCII included', () => {
    const first = "\n  document.documentElement.dataset.theme = 'тёмная';\n";
    const second = 'window.x=1';
    const html = `<html><head><script>${first}</script><script src="/a.js"></script><script type="module">${second}</script></head></html>`;
    const scriptSrc = contentSecurityPolicy(html).split('; ')[1];
    expect(scriptSrc).toBe(`script-src 'self' ${hashOf(first)} ${hashOf(second)}`);
  });

  it.each([
    ['after the charset', '<html><head><meta charset="UTF-8" /><script>1</script></head></html>'],
    ['at the top of a head without charset', '<html><head><script>1</script></head></html>'],
  ])('places the policy %s and before the first script', (_case, html) => {
    const out = withContentSecurityPolicy(html);
    const policyAt = out.indexOf('http-equiv="Content-Security-Policy"');
    expect(policyAt).toBeGreaterThan(out.indexOf('<head>'));
    expect(policyAt).toBeGreaterThan(out.indexOf('charset'));
    expect(policyAt).toBeLessThan(out.indexOf('<script>'));
  });

  it.each([
    ['a style element', '<html><head><style>body{}</style></head></html>'],
    ['a style attribute', '<html><head></head><body><div style="color:red"></div></body></html>'],
  ])('refuses a document with %s', (_case, html) => {
    expect(() => withContentSecurityPolicy(html)).toThrow(/inline style/);
  });
});
