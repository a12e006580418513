import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';

let address: Promise<string> | undefined;

/**
 * The address of a loopback manifest that never offers anything newer. Test hosts point their update
 * check here, so the app's scheduled check neither reaches for the network nor fails in the page.
 */
export function quietUpdateAddress(): Promise<string> {
  address ??= new Promise((resolve, reject) => {
    const server = createServer((request, response) => {
      if (request.url !== '/latest.json') {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': 'application/json' }).end(
        JSON.stringify({
          version: '0.0.0',
          notes: '',
          pub_date: '2000-01-01T00:00:00Z',
          url: 'http://127.0.0.1/none',
          signature: 'AA==',
        }),
      );
    });
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      server.unref();
      resolve(`http://127.0.0.1:${(server.address() as AddressInfo).port}/latest.json`);
    });
  });
  return address;
}
