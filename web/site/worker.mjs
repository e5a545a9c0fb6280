// The solver's own thread: the WebAssembly module is loaded and run here, so that a long run never
// holds up the page. The page sends {id, kind: 'run', args, stdin} or {id, kind: 'readTable',
// text} and gets {id, result} or {id, error} back; {ready, reads} or {failed} says once whether the
// module loaded (reads: it can read a pasted table).
//
// The site ships this file bundled with api.mjs and the module's loader: each file a worker
// imports would cost the first visit another round trip before the first answer.
//
// The module comes in two parts, split at build time (scripts/split_page_module.mjs):
// trivekta.wasm, what a solve runs, and trivekta.deferred.wasm, the rest (check, worksheets, the
// table reader). The page fetches and compiles the first as it comes, on {wantsModule}, and sends
// it here ({module}, or {module: null} when it could not): it has asked for it since its first
// byte. The rest is fetched here once the first runs, behind the first answer rather than beside it.
import { load, readTable, runTool } from './api.mjs';

const REST = 'trivekta.deferred.wasm';
// The names the split gives the first part's exports and its stand-ins for the rest's functions
// (the same in scripts/split_page_module.mjs).
const FIRST = 'primary';
const PLACEHOLDERS = 'placeholder';

let compiledCame;
const compiled = new Promise((resolve) => { compiledCame = resolve; });

// The loader waits for instantiateWasm's callback without a word on failure; a failed
// instantiation ends the load here instead.
let instantiationFailed;
const failedToInstantiate = new Promise((_, reject) => { instantiationFailed = reject; });
failedToInstantiate.catch(() => {});

let firstExports = null;
let rest = null;  // the rest, compiled, once it has come
let restJoined = null;  // the first part's exports that the rest has joined

function takeRest(module) {
  if (restJoined === firstExports) return;
  // Its functions take their places in the first part's table, over the placeholders.
  new WebAssembly.Instance(module, { [FIRST]: firstExports });
  restJoined = firstExports;
}

// A call into the rest before it has come: it is fetched now and waited for (a worker may).
function restNow() {
  if (!rest) {
    const request = new XMLHttpRequest();
    request.open('GET', new URL(REST, import.meta.url), false);
    request.responseType = 'arraybuffer';
    request.send();
    if (request.status !== 200) throw new Error(`${REST}: ${request.status}`);
    rest = new WebAssembly.Module(request.response);
  }
  takeRest(rest);
}

const placeholders = new Proxy({}, {
  get: (_, index) => (...args) => {
    restNow();
    const table = Object.values(firstExports).find((value) => value instanceof WebAssembly.Table);
    return table.get(Number(index))(...args);
  },
});

async function compiledModule(name) {
  const response = await fetch(new URL(name, import.meta.url));
  if (!response.ok) throw new Error(`${name}: ${response.status}`);
  return WebAssembly.compileStreaming(response);
}

async function moduleOptions() {
  // The page could not compile it: fetched here.
  const module = (await compiled) ?? await compiledModule('trivekta.wasm');
  return {
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(module, { ...imports, [PLACEHOLDERS]: placeholders }).then((instance) => {
        // A fresh instance (after a run that failed inside the module) has its own table to fill.
        firstExports = instance.exports;
        if (rest) takeRest(rest);
        done(instance, module);
      }, instantiationFailed);
      return {};
    },
  };
}

const loaded = moduleOptions().then((options) => Promise.race([load(options), failedToInstantiate]));

loaded.then(() => postMessage({ ready: true, reads: true }), (error) => postMessage({ failed: String(error?.message ?? error) }));
// A failure to fetch the rest here is not one yet: a call that needs it fetches it itself and says
// what went wrong.
loaded.then(() => compiledModule(REST)).then((module) => {
  rest ??= module;
  takeRest(rest);
}).catch(() => {});

self.addEventListener('message', async (event) => {
  if ('module' in event.data) {
    compiledCame(event.data.module);
    return;
  }
  const { id, kind } = event.data;
  try {
    await loaded;
    // The page always names its separator; the regional one of the tool is never used.
    const result = kind === 'readTable' ? await readTable(event.data.text)
      : await runTool(event.data.args, event.data.stdin, ',');
    postMessage({ id, result });
  } catch (error) {
    postMessage({ id, error: String(error?.message ?? error) });
  }
});

postMessage({ wantsModule: true });
