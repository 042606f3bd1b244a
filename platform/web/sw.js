// The worker that keeps one build of the page for play without a network.
// make web writes BUILD and FILES (platform/web/stamp.mjs): the build's
// token, and every file of the folder, the scripts and the wasm under their
// addresses with the token. It does nothing but answer the page's requests:
// no timer, no work while the game waits.
const BUILD = '@BUILD@';
const FILES = '@FILES@';
const CACHE = `tintpuzzler-${BUILD}`;

// The whole set or nothing: a build whose files cannot all be fetched never
// takes over from the one before.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

// The old sets go as one, with this set complete in their place.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('tintpuzzler-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A page comes from the network while there is one, so a new build shows on
// the next visit; its scripts and wasm carry its token, so they come from this
// set only when they are this build's, else from the network: never a new
// script with an old wasm. Without a network the kept page starts the kept set.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  if (request.mode === 'navigate') {
    event.respondWith((async () => {
      let response = null;
      try {
        response = await fetch(request);
        if (response.ok) return response;
      } catch {
        // No network: the kept copy below.
      }
      const url = new URL(request.url);
      if (url.pathname.endsWith('/')) url.pathname += 'index.html';
      const kept = await caches.match(url.href, { cacheName: CACHE, ignoreSearch: true });
      return kept || response || Response.error();
    })());
    return;
  }
  event.respondWith((async () => {
    // caches.match, not caches.open: a set deleted meanwhile is not made again.
    const kept = await caches.match(request, { cacheName: CACHE });
    return kept || fetch(request);
  })());
});
