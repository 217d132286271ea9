// The page's offline copy: every file of one build, cached under that build's version (from its
// content). Every file the page asks for carries the version in its address, so a page gets all
// its files from one build. The page itself comes from the network when there is one (so a new
// build starts at the next visit), else from this copy. A new build's worker takes over at
// once and drops every copy but its own and the one before (which an open page may still use).
const build = '%BUILD%';
const files = %FILES%;
const cacheName = `siptoss-${build}`;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // A versioned file never changes, so the copy the page just downloaded serves; the page
    // itself is asked again.
    await cache.addAll([new Request('./', { cache: 'no-cache' }), ...files.map((name) => `${name}?v=${build}`)]);
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // Cache names come back in the order they were made: the last other one is the build before.
    const older = (await caches.keys()).filter((name) => name.startsWith('siptoss-') && name !== cacheName);
    for (const name of older.slice(0, -1)) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(async () => (await caches.open(cacheName)).match('./') || Response.error()));
    return;
  }
  event.respondWith(caches.match(request).then((hit) => hit || fetch(request)));
});
