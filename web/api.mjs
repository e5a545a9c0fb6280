// Тривекта in JavaScript: the command-line tool's work through its WebAssembly module, with the
// same digits as the desktop program. For a page, a worker or Node.
//
//   import { solve, check, generate, runTool } from './api.mjs';
//   const { status, report } = await solve(['1', '2', …, '12'], ',');
//
// Every function loads the module on its first call and answers from it afterwards; the work
// itself is synchronous inside the module, so a page that wants to stay responsive calls these
// from a worker.
import createTrivekta from './trivekta.mjs';

let loading = null;

const inNode = typeof process === 'object' && typeof process.versions === 'object' &&
               typeof process.versions.node === 'string';

// The module, loaded once. `options` go to the loader the first time only (such as locateFile).
// Under Node the .wasm file is read here: Node 20 has a global fetch, which leads the loader to
// fetch it as a browser would, and Node's fetch does not read files.
export function load(options = {}) {
  if (loading === null) {
    loading = (async () => {
      const settings = { ...options };
      if (inNode && settings.wasmBinary === undefined && settings.locateFile === undefined) {
        const { readFile } = await import('node:fs/promises');
        settings.wasmBinary = await readFile(new URL('./trivekta.wasm', import.meta.url));
      }
      return createTrivekta(settings);
    })();
  }
  return loading;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function toBytes(value) {
  return typeof value === 'string' ? encoder.encode(value) : value;
}

// The tool run on `args` (without the program name), `stdin` (a string or bytes) and the
// regional settings' decimal separator `localeSeparator` (used where no --separator is given).
// Gives back the exit status and the bytes written to the output and the messages.
export async function runToolBytes(args, stdin = '', localeSeparator = '.') {
  const module = await load();
  const argBytes = args.map((arg) => encoder.encode(String(arg)));
  const argsSize = argBytes.reduce((sum, bytes) => sum + bytes.length + 1, 0);
  const separatorBytes = encoder.encode(localeSeparator);
  const inputBytes = toBytes(stdin);
  // One block for the three inputs; each argument ends with a NUL byte.
  const block = module._malloc(argsSize + separatorBytes.length + inputBytes.length + 1);
  try {
    let at = block;
    for (const bytes of argBytes) {
      module.HEAPU8.set(bytes, at);
      at += bytes.length;
      module.HEAPU8[at++] = 0;
    }
    module.HEAPU8.set(separatorBytes, at);
    module.HEAPU8.set(inputBytes, at + separatorBytes.length);
    const status = module._trivekta_run(block, argsSize, at, separatorBytes.length,
                                        at + separatorBytes.length, inputBytes.length);
    // Copies: the module's memory may move when it grows.
    const written = (stream) => {
      const start = module._trivekta_written(stream);
      return module.HEAPU8.slice(start, start + module._trivekta_written_size(stream));
    };
    const result = { status, stdout: written(1), stderr: written(2) };
    module._trivekta_release();
    return result;
  } finally {
    module._free(block);
  }
}

// The same as runToolBytes, with the output and the messages as strings.
export async function runTool(args, stdin = '', localeSeparator = '.') {
  const { status, stdout, stderr } = await runToolBytes(args, stdin, localeSeparator);
  return { status, stdout: decoder.decode(stdout), stderr: decoder.decode(stderr) };
}

function parsedJson(text) {
  return text === '' ? null : JSON.parse(text);
}

// Solves the system given as its twelve field texts (a11 … a33, b1 … b3 in the window's order),
// with `separator` as the decimal separator. `report` is what `trivekta-table --format json
// --explain --exact` writes, parsed (for a refused system too: its "refused" member holds the
// box text; null only for a wrong separator); `message` is the text of the message or error box
// for a refused or stopped system ('' when solved). `status` is the tool's exit status: 0
// solved, 1 not, 2 a wrong separator.
export async function solve(fields, separator = '.') {
  const args = ['--format', 'json', '--explain', '--exact', '--separator', separator, '--', ...fields];
  const { status, stdout, stderr } = await runTool(args);
  return { status, report: status === 2 ? null : parsedJson(stdout), message: stderr.replace(/\n$/, '') };
}

// Marks a student's table `csvText` (the layout of --format csv) as `trivekta-table check`
// does. Options: `fields` (the system's n(n+1) texts, twelve for three equations; without them
// it is read from the table), `size` (the number of equations, 2 to 9; without it the fields or
// the table tell), `separator` (default '.'), `format` (default 'json', then `report` is the
// parsed JSON; any other format gives its text). `status`: 0 every cell correct, 1 some not, 2
// unreadable input.
export async function check(csvText, { fields = [], size, separator = '.', format = 'json' } = {}) {
  const sizeArgs = size === undefined ? [] : ['--size', String(size)];
  const args = ['check', '--format', format, '--separator', separator, ...sizeArgs, '--', '-', ...fields];
  const { status, stdout, stderr } = await runTool(args, csvText);
  const report = format === 'json' ? (status === 2 ? null : parsedJson(stdout)) : stdout;
  return { status, report, message: stderr.replace(/\n$/, '') };
}

// Random systems as `trivekta-table generate` makes them: `format` 'lines' (default), 'markdown',
// 'html' or 'latex'; the others as its options (left out: the tool's defaults; `size` is the
// number of equations). `text` is what it writes; for 'lines', `systems` is the same split into
// lines of n(n+1) field texts each (twelve for three equations).
export async function generate({ count, seed, size, decimals, range, format = 'lines', separator = '.' } = {}) {
  if (format === 'pdf') throw new Error('generate: PDF worksheets need the desktop tool');
  const args = ['generate', '--format', format, '--separator', separator];
  for (const [name, value] of Object.entries({ count, seed, size, decimals, range })) {
    if (value !== undefined) args.push(`--${name}`, String(value));
  }
  const { status, stdout, stderr } = await runTool(args);
  const result = { status, text: stdout, message: stderr.replace(/\n$/, '') };
  if (format === 'lines' && status === 0) {
    result.systems = stdout.split('\n').filter((line) => line !== '').map((line) => line.split(';'));
  }
  return result;
}
