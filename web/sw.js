// The service worker of the browser edition: keeps the page and its neighbours, so that the page
// opens without a network after one visit. build_page.py fills in the cache's name, which changes
// with every new page, and the files; the first file is the page.
const CACHE = '{{cacheName}}';
const FILES = ['{{files}}'];
const PAGE = FILES[0];

// Asked past every cache on the way: a browser keeps files that come without cache headers for a
// while, and a server whose files carry old times may answer "not modified" for a new page.
const fresh = (file) => new Request(file, { cache: 'reload' });

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map(fresh))).then(() => self.skipWaiting()));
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
// puts a new version on its server.
async function takeNewPage() {
  const cache = await caches.open(CACHE);
  const served = await fetch(fresh(PAGE));
  const kept = await cache.match(PAGE);
  if (!served.ok || (kept && sameBytes(await kept.arrayBuffer(), await served.clone().arrayBuffer()))) return;
  const others = await Promise.all(FILES.slice(1).map(async (file) => [file, await fetch(fresh(file))]));
  await Promise.all(others.filter(([, response]) => response.ok).map(([file, response]) => cache.put(file, response)));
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
