// The solver, compiled to WebAssembly, runs in a worker (worker.mjs); this hands out its entry
// points: runTool(args, stdin) runs trivekta-table there with the same arguments and gives
// {status, stdout, stderr}; runTool.readTable(text) reads a pasted table as the tool's check
// reads it (when the worker can). loadRunTool() settles when the module has loaded.
//
// The worker starts as soon as the page's script runs, inside index.html: on a slow line its file
// and the module are on their way while the page is still being read. The module itself (most of a
// first visit's bytes) is compiled here as it comes and handed to the worker compiled, once the
// worker asks for it: index.html and its answer's headers have asked for it already (the fetch
// below takes that answer), two round trips before the worker could. The file names are
// relative to the page, which is in the site's folder with them.
async function compileSolver() {
  const response = await fetch('trivekta.wasm');
  if (!response.ok) throw new Error(`trivekta.wasm: ${response.status}`);
  return WebAssembly.compileStreaming(response);
}

function startRunTool() {
  const worker = new Worker('worker.mjs', { type: 'module', name: 'trivekta' });
  const pending = new Map();
  let next = 0;
  let failure = null;
  let reads = false;
  const fail = (error) => {
    failure = error;
    for (const { reject } of pending.values()) reject(error);
    pending.clear();
  };
  const ready = new Promise((resolve, reject) => {
    worker.addEventListener('message', (event) => {
      const message = event.data;
      if (message.wantsModule) {
        // Should it fail here, the worker fetches the module itself and says what went wrong.
        compileSolver().then((module) => worker.postMessage({ module }), () => worker.postMessage({ module: null }));
      } else if (message.ready) {
        reads = message.reads === true;
        resolve();
      } else if (message.failed !== undefined) {
        reject(new Error(message.failed));
      } else {
        const call = pending.get(message.id);
        pending.delete(message.id);
        if (message.error !== undefined) call?.reject(new Error(message.error)); else call?.resolve(message.result);
      }
    });
    // A worker that cannot start (its script missing, a syntax error) says so here alone.
    worker.addEventListener('error', (event) => {
      event.preventDefault();
      const error = new Error(event.message || 'решатель не запустился');
      reject(error);
      fail(error);
    });
  });
  const call = (message) => new Promise((resolve, reject) => {
    if (failure) {
      reject(failure);
      return;
    }
    const id = ++next;
    pending.set(id, { resolve, reject });
    worker.postMessage({ id, ...message });
  });
  const run = (args, stdin = '') => call({ kind: 'run', args, stdin });
  return ready.then(() => {
    if (reads) run.readTable = (text) => call({ kind: 'readTable', text });
    return run;
  });
}

const started = startRunTool();
// A failure is the page's to report, through loadRunTool(); this copy alone stays quiet.
started.catch(() => {});

export function loadRunTool() {
  return started;
}
