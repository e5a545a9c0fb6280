// The solver's own thread: the WebAssembly module is loaded and run here, so that a long run never
// holds up the page. The page sends {id, kind: 'run', args, stdin} or {id, kind: 'readTable',
// text} and gets {id, result} or {id, error} back; {ready} or {failed} says once whether the module
// loaded.
//
// The module file is fetched at once, beside the import of its loader, instead of after it; the
// loader (trivekta.mjs) too, instead of after api.mjs that imports it: on a slow line each is one
// round trip less before the first answer.
const wasm = fetch(new URL('trivekta.wasm', import.meta.url)).then((response) => {
  if (!response.ok) throw new Error(`trivekta.wasm: ${response.status}`);
  return response.arrayBuffer();
});
const loaded = Promise.all([import('./api.mjs'), wasm, import('./trivekta.mjs')]).then(async ([api, wasmBinary]) => {
  await api.load({ wasmBinary });
  return api;
});

loaded.then(() => postMessage({ ready: true }), (error) => postMessage({ failed: String(error?.message ?? error) }));

self.addEventListener('message', async (event) => {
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
