import type { Plugin } from 'vite';

const MODULE_PRELOAD = /<link\s+rel="modulepreload"([^>]*?)\s+href="([^"]+)"\s*\/?>/g;

/**
 * WebKitGTK fetches a module named by `<link rel="modulepreload">` once for the link and again
 * when the entry's import asks for it: under the app scheme the preloaded copy is not reused, so
 * the entry waited a round trip after its own parse before it could run. A module script element
 * puts the module in the page's module map, where the entry's import finds it fetched. Running it
 * changes nothing: the entry imports it and a module is evaluated once, before its importer.
 */
export function modulePreloadsAsScripts(html: string): string {
  return html.replace(
    MODULE_PRELOAD,
    (_link, attributes: string, href: string) => `<script type="module"${attributes} src="${href}"></script>`,
  );
}

export function modulePreloadScriptsPlugin(): Plugin {
  return {
    name: 'noctavo:module-preload-scripts',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler: modulePreloadsAsScripts,
    },
  };
}
