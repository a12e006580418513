import { createHash } from 'node:crypto';
import type { Plugin } from 'vite';

const INLINE_SCRIPT = /<script\b(?![^>]*\bsrc\s*=)[^>]*>([\s\S]*?)<\/script>/gi;
const INLINE_STYLE = /<style\b|\sstyle\s*=/i;

function sha256(text: string): string {
  return `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
}

export function contentSecurityPolicy(html: string): string {
  const hashes = [...html.matchAll(INLINE_SCRIPT)].map((match) => sha256(match[1] ?? ''));
  return [
    `default-src 'none'`,
    ["script-src 'self'", ...hashes].join(' '),
    `style-src 'self'`,
    `img-src 'self' data: blob:`,
    `font-src 'self'`,
    `connect-src 'self'`,
    `object-src 'none'`,
    `frame-src 'none'`,
    `base-uri 'none'`,
    `form-action 'none'`,
  ].join('; ');
}

/**
 * Puts the policy at the top of <head> so that it governs every script after it.
 * Inline styles would need 'unsafe-inline', so the document is refused instead.
 */
export function withContentSecurityPolicy(html: string): string {
  if (INLINE_STYLE.test(html)) {
    throw new Error('index.html has an inline style, which the Content-Security-Policy forbids');
  }
  const meta = `<meta http-equiv="Content-Security-Policy" content="${contentSecurityPolicy(html)}" />`;
  // After the charset declaration, which must come first, and before any script.
  const anchor = /<meta charset=[^>]*>/i.test(html) ? /<meta charset=[^>]*>/i : /<head>/i;
  if (!anchor.test(html)) throw new Error('index.html has no <head>');
  return html.replace(anchor, (found) => `${found}\n    ${meta}`);
}

/** Build only: the dev server injects inline scripts of its own. */
export function contentSecurityPolicyPlugin(): Plugin {
  return {
    name: 'noctavo:content-security-policy',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler: withContentSecurityPolicy,
    },
  };
}
