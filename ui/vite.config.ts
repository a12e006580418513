import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { contentSecurityPolicyPlugin } from './tooling/contentSecurityPolicy.ts';
import { licenceListPlugin } from './tooling/licenceList.ts';

export default defineConfig({
  // Both the app scheme and the dev server serve the files at the origin's root.
  base: '/',
  publicDir: 'assets/public',
  plugins: [react(), contentSecurityPolicyPlugin(), licenceListPlugin()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // Both web views support modulepreload; the polyfill would only add a script to allow.
    modulePreload: { polyfill: false },
    // Inlined assets would arrive as data: URLs that the policy does not allow for every kind.
    assetsInlineLimit: 0,
  },
});
