// Vebra's service worker: once the page has been visited, it opens again with the network off.
// Every file is fetched from the network first, so that a new version of the site is what an
// online visit gets, and kept in the cache as it came; where the network fails, the cached copy
// is served. Installing it caches the whole site, so that the first visit is enough.
"use strict";
const CACHE = "vebra";
const SITE = ["./", "index.html", "page.js", "page.css", "qtloader.js", "vebra.js", "vebra.wasm",
              "favicon.svg", "favicon-32.png", "manifest.webmanifest", "licenses.html"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
                    .then((cache) => cache.addAll(SITE.map((f) => new Request(f, { cache: "no-cache" }))))
                    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => { event.waitUntil(self.clients.claim()); });

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // Asked of the server each time (a file unchanged costs a "not modified"), not of the
  // browser's cache, which might hold the older version for a while yet.
  event.respondWith(fetch(request, { cache: "no-cache" }).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    .then((cached) => cached || Response.error())));
});
