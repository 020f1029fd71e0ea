// Keeps the page's files so that it works offline once loaded: the network first (a new
// build shows at once), the stored copy when the network is gone.
const store = 'zimbrook-v1';
const files = ['./', 'index.html', 'page.js', 'layout_sets.js', 'page.css', 'favicon.svg',
               'zimbrook.js', 'zimbrook.wasm', 'zimbrook.data', 'vendor/xterm.js',
               'vendor/xterm.css', 'vendor/addon-webgl.js'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (event) => { event.waitUntil(self.clients.claim()); });
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(store).then((cache) => cache.put(event.request, copy));
        }
        return response;
      })
      .catch(() => caches.match(event.request, { ignoreSearch: true })
        .then((hit) => hit || Response.error())));
});
