// Keeps this build of the game for offline play: the first visit stores every file of the build, later
// visits are served from the store, and a new build (a new cache name) replaces the old one.
/* global self, caches */
"use strict";
var CACHE = "pippalo-@BUILD@";
var FILES = @FILES@;

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) {
      return cache.addAll(FILES);
    }).then(function () {
      return self.skipWaiting();
    })
  );
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (n) {
        return n.indexOf("pippalo-") === 0 && n !== CACHE;
      }).map(function (n) {
        return caches.delete(n);
      }));
    }).then(function () {
      return self.clients.claim();
    })
  );
});

// The build's own files come from the store; the page itself is looked up without its parameters.
self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  var url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
        return hit || fetch(event.request);
      });
    })
  );
});
