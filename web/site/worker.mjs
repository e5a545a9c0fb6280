// The solver's own thread: the WebAssembly module is loaded and run here, so that a long run never
// holds up the page. The page sends {id, kind: 'run', args, stdin} or {id, kind: 'readTable',
// text} and gets {id, result} or {id, error} back; {ready} or {failed} says once whether the module
// loaded.
//
// The page fetches and compiles trivekta.wasm itself, as it comes, and sends the compiled module
// first of all ({module}, or {module: null} when it could not): it asks for it two round trips
// before this file could. The loader (trivekta.mjs) is imported beside api.mjs that imports it,
// not after it: one round trip less again.
let compiledCame;
const compiled = new Promise((resolve) => { compiledCame = resolve; });

// The loader waits for instantiateWasm's callback without a word on failure; a failed
// instantiation ends the load here instead.
let instantiationFailed;
const failedToInstantiate = new Promise((_, reject) => { instantiationFailed = reject; });
failedToInstantiate.catch(() => {});

async function moduleOptions() {
  const module = await compiled;
  if (module) {
    return {
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(module, imports).then((instance) => done(instance, module), instantiationFailed);
        return {};
      },
    };
  }
  // The page could not compile it: fetched here, as bytes.
  const response = await fetch(new URL('trivekta.wasm', import.meta.url));
  if (!response.ok) throw new Error(`trivekta.wasm: ${response.status}`);
  return { wasmBinary: await response.arrayBuffer() };
}

const loaded = Promise.all([import('./api.mjs'), moduleOptions(), import('./trivekta.mjs')]).then(async ([api, options]) => {
  await Promise.race([api.load(options), failedToInstantiate]);
  return api;
});

loaded.then(() => postMessage({ ready: true }), (error) => postMessage({ failed: String(error?.message ?? error) }));

self.addEventListener('message', async (event) => {
  if ('module' in event.data) {
    compiledCame(event.data.module);
    return;
  }
  const { id, kind } = event.data;
  try {
    const api = await loaded;
    // The page always names its separator; the regional one of the tool is never used.
    const result = kind === 'readTable' ? await api.readTable(event.data.text)
      : await api.runTool(event.data.args, event.data.stdin, ',');
    postMessage({ id, result });
  } catch (error) {
    postMessage({ id, error: String(error?.message ?? error) });
  }
});
