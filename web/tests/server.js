// A plain static web server on 127.0.0.1 for the browser tests, as a school's server may be set up:
// no cache headers, only Last-Modified from the files' times (so browsers cache heuristically), and
// "not modified" to a request whose If-Modified-Since is not older than the file, as common servers
// answer; the folder's address answered with the page as a directory index would; optional headers
// of the school's own (a Content-Security-Policy). It serves whatever the folder holds at each
// request, so a test can replace the files between visits.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

/**
 * Serves `folder` on a free port; `index` is the file for the folder's address, `headers` go with
 * every answer. Resolves to { origin, requests, stop() }; `requests` lists the paths asked for.
 */
export function serveFolder(folder, { index = 'bahnwender.html', headers = {} } = {}) {
  const requests = [];
  const server = createServer(async (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    requests.push(pathname);
    const file = path.join(folder, pathname === '/' ? index : pathname);
    if (!file.startsWith(folder + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const [body, info] = await Promise.all([readFile(file), stat(file)]);
      const since = Date.parse(request.headers['if-modified-since'] ?? '');
      if (Math.floor(info.mtimeMs / 1000) * 1000 <= since) {
        response.writeHead(304, headers).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
        'Last-Modified': info.mtime.toUTCString(),
        ...headers,
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        origin: `http://127.0.0.1:${port}`,
        requests,
        stop: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(() => done());
        }),
      });
    });
  });
}
