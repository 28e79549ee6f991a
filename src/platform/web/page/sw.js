// Keeps every file of the game in the browser's cache: after one visit the
// game starts and plays with the server gone and the phone offline. Each
// build is its own cache (the version is a hash of the files); the page's
// connection probe ("check") always goes to the network.
'use strict';
const kCache = 'coinche-@CACHE_VERSION@';
const kFiles = [
  './',
@FILES@];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(kCache).then(c => c.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(keys => Promise.all(keys.filter(k => k.startsWith('coinche-') && k !== kCache).map(k => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin || url.pathname.endsWith('/check'))
    return;
  // The page's own files, whatever its query string says.
  const key = url.pathname.endsWith('/') || url.pathname.endsWith('/index.html') ? './index.html' : event.request;
  event.respondWith(caches.open(kCache).then(cache =>
    cache.match(key, {ignoreSearch: true}).then(hit => hit || fetch(event.request))));
});
