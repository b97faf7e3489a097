// Keeps the site for use without a network. The cache is named after the build
// (site-build.js, written by the build), so a new build's files replace the old ones.
// A new build waits while a page of the old one is open, so that no page mixes the two;
// the page offers to reload, and tells the waiting worker so.
importScripts('site-build.js');
const { version, files } = self.SITE_BUILD;
const CACHE = `smith-tutor-${version}`;

self.addEventListener('install', (event) => {
  // Checked with the server, not taken from the browser's HTTP cache as they are: it may
  // hold the old build's files and call them fresh. What the page has just downloaded
  // the server confirms (304) and the cache gives, so a first visit downloads it once.
  const requests = files.map((file) => new Request(file, { cache: 'no-cache' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') {
    self.skipWaiting();
  }
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The cache first (the files of one build belong together), the network for the rest.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') {
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) =>
      cache.match(event.request, { ignoreSearch: true }).then((cached) => cached || fetch(event.request))));
});
