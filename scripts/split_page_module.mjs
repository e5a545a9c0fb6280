// Splits the page's module in two, so that a first visit waits for the part a solve runs alone:
// trivekta.wasm keeps every function the solve screen reaches (its runs are made here, on a copy
// of the module that notes each function called, through the page's own engine.mjs, so that the
// arguments are the page's); trivekta.deferred.wasm has the rest (check, worksheets, the table
// reader), which the page's worker fetches once the first part runs. A call into the rest before it
// has come finds a placeholder, which the worker answers by loading it there and then.
//
//   node split_page_module.mjs WHOLE OUT
//     WHOLE  the linked page module (trivekta.mjs, trivekta.wasm)
//     OUT    where trivekta.mjs, trivekta.wasm and trivekta.deferred.wasm go
//
// Needs binaryen's wasm-split (Debian package binaryen).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { createEngine } from '../web/site/engine.mjs';
import { EXAMPLE } from '../web/site/fields.mjs';

// The names of the two parts' meeting points: the first part's exports and its stand-ins for the
// rest's functions (the same in web/site/worker.mjs, which joins the parts).
const PRIMARY = 'primary';
const PLACEHOLDER = 'placeholder';
const FEATURES = ['--enable-exception-handling', '--enable-mutable-globals', '--enable-sign-ext'];

// The module's API, beside a copy of the loader in each folder it is run from.
const API = new URL('../web/module/api.mjs', import.meta.url);

const [whole, out] = process.argv.slice(2);
if (!whole || !out) {
  console.error('usage: node split_page_module.mjs WHOLE OUT');
  process.exit(2);
}

function wasmSplit(...args) {
  try {
    execFileSync('wasm-split', [...FEATURES, ...args], { stdio: ['ignore', 'ignore', 'inherit'] });
  } catch (error) {
    if (error.code === 'ENOENT') throw new Error('wasm-split is missing (Debian package binaryen)');
    throw error;
  }
}

// A system of n equations whose numbers have the decimals, signs and sizes a student's have.
function system(n) {
  return Array.from({ length: n * (n + 1) }, (_, k) => {
    const row = Math.floor(k / (n + 1));
    const column = k % (n + 1);
    const value = column === row ? 10 + row + 0.37 : ((row * 7 + column * 3) % 11) - 5 + 0.25 * (column + 1);
    return value.toFixed(2).replace('.', ',');
  });
}

// What the solve screen runs: the first solve and the sizes offered, a solve of each size and in
// either separator, and the refusals a student's typing meets.
async function solveScreenRuns(engine) {
  await engine.solve(EXAMPLE, ',');
  await engine.solve(EXAMPLE.map((t) => t.replace(',', '.')), '.');
  for (let n = 2; n <= 9; n++) {
    await engine.takesSize(n);
    await engine.solve(system(n), ',');
  }
  for (const text of ['', '0', '-', ',', 'abc', '1,2,3', '1e5', '99999999999999', '0,00001']) {
    await engine.solve([text, ...EXAMPLE.slice(1)], ',');
  }
  await engine.solve(Array(12).fill('1'), ',');
}

// The page's engine on the module loaded from `folder`, which gets the loader and the API: each
// folder's API holds a module of its own.
async function engineOn(folder, options) {
  fs.mkdirSync(folder, { recursive: true });
  fs.copyFileSync(path.join(whole, 'trivekta.mjs'), path.join(folder, 'trivekta.mjs'));
  fs.copyFileSync(API, path.join(folder, 'api.mjs'));
  const api = await import(pathToFileURL(path.join(folder, 'api.mjs')).href);
  const module = await api.load(options);
  return { module, engine: createEngine((args, stdin) => api.runTool(args, stdin, ','), api.readTable) };
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trivekta-split-'));
try {
  // The runs on a noting copy of the module, loaded by the page's loader and API.
  const noting = path.join(work, 'noting.wasm');
  wasmSplit('--instrument', path.join(whole, 'trivekta.wasm'), '-o', noting);
  const { module, engine } = await engineOn(path.join(work, 'noting'), { wasmBinary: fs.readFileSync(noting) });
  await solveScreenRuns(engine);
  const room = 1 << 20;
  const at = module._malloc(room);
  const size = module.asm.__write_profile(at, room);
  const profile = path.join(work, 'profile');
  fs.writeFileSync(profile, module.HEAPU8.slice(at, at + size));

  fs.mkdirSync(out, { recursive: true });
  wasmSplit('--split', `--profile=${profile}`, `--import-namespace=${PRIMARY}`, `--placeholder-namespace=${PLACEHOLDER}`,
            path.join(whole, 'trivekta.wasm'), '-o1', path.join(out, 'trivekta.wasm'),
            '-o2', path.join(out, 'trivekta.deferred.wasm'));
  fs.copyFileSync(path.join(whole, 'trivekta.mjs'), path.join(out, 'trivekta.mjs'));

  // The same runs on the first part alone must never reach for the rest.
  const reached = new Set();
  const primaryBytes = fs.readFileSync(path.join(out, 'trivekta.wasm'));
  const primary = new WebAssembly.Module(primaryBytes);
  const first = await engineOn(path.join(work, 'first'), {
    wasmBinary: primaryBytes,
    instantiateWasm(imports, done) {
      imports[PLACEHOLDER] = new Proxy({}, { get: (_, index) => () => { reached.add(index); throw new Error(`placeholder ${index}`); } });
      WebAssembly.instantiate(primary, imports).then((instance) => done(instance, primary));
      return {};
    },
  });
  await solveScreenRuns(first.engine);
  if (reached.size) throw new Error(`the solve screen's runs reach ${reached.size} function(s) of the deferred part`);
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
