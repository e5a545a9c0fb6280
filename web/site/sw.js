// Keeps the whole site in the browser's cache on the first visit, so that the page, the solver
// and its font work with the network gone. The build writes each file's SHA-256 and a version
// made from them; a new version replaces the old one whole, once every one of its files is in.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = `trivekta-${VERSION}`;

async function sha256(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', buffer));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// Each file is asked of the host, never taken from the browser's HTTP cache unasked (a host that
// sends max-age would otherwise hand back the last build's file): the HTTP cache's copy is used
// only when the host says it is still the file (304), so the first visit's files are not fetched
// twice. Each is held to this build's digest; the cache is filled only when all of them are right,
// so it holds one build whole or nothing, and the old one stays in use.
async function install() {
  // Names of the same bytes ("./" and "index.html") are fetched once and kept under each name.
  const names = new Map();
  for (const [name, digest] of Object.entries(FILES)) names.set(digest, [...(names.get(digest) ?? []), name]);
  const fetched = (await Promise.all([...names].map(async ([digest, [name, ...others]]) => {
    const response = await fetch(new Request(name, { cache: 'no-cache' }));
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    if (await sha256(await response.clone().arrayBuffer()) !== digest) throw new Error(`${name}: not of this build`);
    return [[name, response], ...others.map((other) => [other, response.clone()])];
  }))).flat();
  await caches.delete(CACHE);  // what a failed install of this version may have left
  try {
    const cache = await caches.open(CACHE);
    await Promise.all(fetched.map(([name, response]) => cache.put(name, response)));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('trivekta-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// Cache first, from this version's cache alone: the files of one version never change; anything
// else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
