// Keeps the page for use offline: everything it needs is cached when the
// worker is installed, and served from the cache first; a new build comes
// with a new cache name and replaces the old cache. What is cached is
// fetched past the browser's HTTP cache, which could still hold the old
// build's files (served with an old Last-Modified, they look fresh to it).
const CACHE = '@CACHE_NAME@';
const FILES = @FILES@;

self.addEventListener('install', (event) => {
    const fresh = FILES.map((file) => new Request(file, {cache: 'reload'}));
    event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

// A file of the site by its name, wherever the page that asks for it was
// opened: the page at another address asks for its core beside that address.
function cachedByName(request) {
    const url = new URL(request.url);
    const name = url.pathname.slice(url.pathname.lastIndexOf('/') + 1);
    if (url.origin !== self.location.origin || !FILES.includes(name)) return Promise.resolve(undefined);
    return caches.match(new URL(name, self.registration.scope).href);
}

// The site is one page: any address of it (index.html, a mistyped one) is
// answered with the page, offline too; the other files from the cache
// first.
self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET') return;
    const request = event.request.mode === 'navigate' ? './' : event.request;
    event.respondWith(caches.match(request, {ignoreSearch: true})
        .then((cached) => cached || cachedByName(event.request))
        .then((cached) => cached || fetch(event.request)));
});
