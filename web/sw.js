// The service worker of the browser edition: keeps the page and its neighbours, so that the page
// opens without a network after one visit. build_page.py fills in the cache's name, which changes
// with every new page, and the files; the first file is the page.
const CACHE = '{{cacheName}}';
const FILES = ['{{files}}'];
const PAGE = FILES[0];

// The page's last line: the SHA-256 of every byte before it (build_page.py writes it).
const SEAL = /<!-- bahnwender-page sha256=([0-9a-f]{64}) -->\n$/;
// The seal's line and a little more: all the text the check reads from the end.
const SEAL_TAIL_BYTES = 160;

// Asked past every cache on the way: a browser keeps files that come without cache headers for a
// while, and a server whose files carry old times may answer "not modified" for a new page.
const fresh = (file) => new Request(file, { cache: 'reload' });

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Whether an answer is this program's page, whole: a captive portal's login page or a page cut
// short (an upload not finished) has no seal, or one its bytes do not match.
async function isThePage(response) {
  if (!response.ok) return false;
  const bytes = new Uint8Array(await response.clone().arrayBuffer());
  const tail = new TextDecoder().decode(bytes.subarray(Math.max(0, bytes.length - SEAL_TAIL_BYTES)));
  const seal = SEAL.exec(tail);
  if (!seal) return false;
  const digest = await crypto.subtle.digest('SHA-256', bytes.subarray(0, bytes.length - seal[0].length));
  return hex(digest) === seal[1];
}

// A neighbour (manifest, icon) as the server has it: not a page that stands in for it.
function isItself(response) {
  return response.ok && !response.redirected && !(response.headers.get('Content-Type') ?? '').startsWith('text/html');
}

// Everything is kept only when the page is the program and every neighbour is itself; otherwise
// the worker is not installed, and the next visit tries again. One file after the other, each
// read whole before the next is asked for: a browser has few connections to one server.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const page = await fetch(fresh(PAGE));
    if (!(await isThePage(page))) throw new Error('not the program: nothing kept');
    const cache = await caches.open(CACHE);
    for (const file of FILES.slice(1)) {
      const response = await fetch(fresh(file));
      if (!isItself(response)) {
        await caches.delete(CACHE);
        throw new Error(`${file} is not itself: nothing kept`);
      }
      await cache.put(file, response);
    }
    await cache.put(PAGE, page);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('bahnwender-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

function sameBytes(a, b) {
  if (a.byteLength !== b.byteLength) return false;
  const x = new Uint8Array(a);
  const y = new Uint8Array(b);
  return x.every((byte, i) => byte === y[i]);
}

// A new page on the server is taken in the background of a visit, so the next visit opens it. The
// page itself is compared, not the files' times or this worker: both can stay the same when a school
// puts a new version on its server. Only the program's page, whole, is taken: anything else the
// network answers (a captive portal, an upload half done) leaves the kept page as it is.
async function takeNewPage() {
  const cache = await caches.open(CACHE);
  const served = await fetch(fresh(PAGE));
  const kept = await cache.match(PAGE);
  if (!(await isThePage(served)) || (kept && sameBytes(await kept.arrayBuffer(), await served.clone().arrayBuffer()))) return;
  for (const file of FILES.slice(1)) {
    const response = await fetch(fresh(file));
    if (isItself(response)) await cache.put(file, response);
  }
  await cache.put(PAGE, served);
  // A new page may come with a new worker: look for it past the browser's cache too.
  await fetch(fresh('sw.js'));
  await self.registration.update();
}

// The kept copy first, so the page opens at once and offline; the network only for the rest. The
// folder's own address is the page, as the server's index is.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const folder = event.request.mode === 'navigate' && url.origin + url.pathname === self.registration.scope;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(folder ? PAGE : event.request, { ignoreSearch: true }))
      .then((kept) => kept || fetch(event.request)),
  );
  if (event.request.mode === 'navigate') event.waitUntil(takeNewPage().catch(() => {}));
});
