// Тривекта in JavaScript: the command-line tool's work through its WebAssembly module, with the
// same digits as the desktop program. For a page, a worker or Node.
//
//   import { solve, check, generate, readTable, runTool } from './api.mjs';
//   const { status, report } = await solve(['1', '2', …, '12'], ',');
//
// Every function loads the module on its first call and answers from it afterwards; the work
// itself is synchronous inside the module, so a page that wants to stay responsive calls these
// from a worker.
import createTrivekta from './trivekta.mjs';

let loading = null;

const inNode = typeof process === 'object' && typeof process.versions === 'object' &&
               typeof process.versions.node === 'string';

// The options of the first call (such as locateFile or instantiateWasm), kept for a fresh load.
let loadOptions = null;

// The module, loaded once, and afresh after a run that failed inside it. `options` go to the loader
// from the first call, for every load. Under Node the .wasm file is read here: Node 20 has a global
// fetch, which leads the loader to fetch it as a browser would, and Node's fetch does not read files.
export function load(options = {}) {
  loadOptions ??= options;
  if (loading === null) {
    loading = (async () => {
      const settings = { ...loadOptions };
      if (inNode && settings.wasmBinary === undefined && settings.locateFile === undefined) {
        const { readFile } = await import('node:fs/promises');
        settings.wasmBinary = await readFile(new URL('./trivekta.wasm', import.meta.url));
      }
      return createTrivekta(settings);
    })();
    // A module that failed to load is tried again on the next call.
    const attempt = loading;
    attempt.catch(() => { if (loading === attempt) loading = null; });
  }
  return loading;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The module's addresses and sizes are 32-bit and its memory ends at 2 GiB: no run can take more.
const MAX_RUN_BYTES = 2 ** 31 - 1;

function describe(value) {
  if (value === null) return 'null';
  if (Array.isArray(value)) return 'an array';
  return typeof value === 'object' ? `a ${value.constructor?.name ?? 'object'}` : `${typeof value} ${String(value)}`;
}

// A text that becomes one NUL-terminated argument: a string without NUL (a NUL would end it early
// and pass the rest as another argument).
function argumentBytes(value, what) {
  if (typeof value !== 'string') throw new TypeError(`trivekta: ${what} must be a string, not ${describe(value)}`);
  if (value.includes('\0')) throw new RangeError(`trivekta: ${what} holds a NUL character`);
  return encoder.encode(value);
}

// Standard input: a string (written as UTF-8) or bytes (any ArrayBuffer or view of one).
function inputBytes(value) {
  if (typeof value === 'string') return encoder.encode(value);
  if (value instanceof Uint8Array) return value;
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  if (value instanceof ArrayBuffer || (typeof SharedArrayBuffer === 'function' && value instanceof SharedArrayBuffer)) {
    return new Uint8Array(value);
  }
  throw new TypeError(`trivekta: standard input must be a string or bytes, not ${describe(value)}`);
}

// Each argument's bytes into the module's memory from `at`, each followed by a NUL, as the entry
// points read them; gives the place after the last. (Also the Node command's.)
export function writeArguments(module, argBytes, at) {
  for (const bytes of argBytes) {
    module.HEAPU8.set(bytes, at);
    at += bytes.length;
    module.HEAPU8[at++] = 0;
  }
  return at;
}

// The tool run on `args` (an array of strings, without the program name), `stdin` (a string or
// bytes) and the regional settings' decimal separator `localeSeparator` (used where no
// --separator is given; '' for none). Gives back the exit status and the bytes written to the
// output and the messages. Arguments of the wrong type are a TypeError, a NUL in a text or more
// than the module's memory holds a RangeError; the module stays as it was.
export async function runToolBytes(args, stdin = '', localeSeparator = '.') {
  if (!Array.isArray(args)) throw new TypeError(`trivekta: the arguments must be an array of strings, not ${describe(args)}`);
  const argBytes = args.map((arg, k) => argumentBytes(arg, `argument ${k + 1}`));
  const separatorBytes = argumentBytes(localeSeparator, 'the locale separator');
  const input = inputBytes(stdin);
  const argsSize = argBytes.reduce((sum, bytes) => sum + bytes.length + 1, 0);
  const total = argsSize + separatorBytes.length + input.length + 1;
  if (total > MAX_RUN_BYTES) throw new RangeError(`trivekta: ${total} bytes of arguments and input are more than the module can take`);

  const module = await load();
  // One block for the three inputs; each argument ends with a NUL byte. Memory that cannot be
  // had is an error: address 0 is the module's own data.
  const block = module._malloc(total);
  if (!block) throw new RangeError(`trivekta: no room in the module's memory for ${total} bytes of arguments and input`);
  let status;
  try {
    const at = writeArguments(module, argBytes, block);
    module.HEAPU8.set(separatorBytes, at);
    module.HEAPU8.set(input, at + separatorBytes.length);
    status = module._trivekta_run(block, argsSize, at, separatorBytes.length,
                                  at + separatorBytes.length, input.length);
    // Copies: the module's memory may move when it grows.
    const written = (stream) => {
      const start = module._trivekta_written(stream);
      return module.HEAPU8.slice(start, start + module._trivekta_written_size(stream));
    };
    const result = { status, stdout: written(1), stderr: written(2) };
    module._trivekta_release();
    module._free(block);
    if (status === -1) throw new RangeError('trivekta: the run needed more memory than the module has');
    if (status < 0) throw new Error(`trivekta: the run failed: ${decoder.decode(result.stderr)}`);
    return result;
  } catch (error) {
    if (status !== undefined && status < 0) throw error;
    // The module stopped in the middle of a run (a trap, an abort): its state cannot be trusted,
    // so the next call loads a fresh one.
    const current = loading;
    if (current !== null && (await current.catch(() => null)) === module && loading === current) loading = null;
    throw new Error(`trivekta: the module failed: ${error?.message ?? error}`, { cause: error });
  }
}

// The same as runToolBytes, with the output and the messages as strings.
export async function runTool(args, stdin = '', localeSeparator = '.') {
  const { status, stdout, stderr } = await runToolBytes(args, stdin, localeSeparator);
  return { status, stdout: decoder.decode(stdout), stderr: decoder.decode(stderr) };
}

// The table in `text` as `trivekta-table check` reads a student's table (the tool's text or csv
// output, a spreadsheet's paste, with or without its headings; the page's own copy, whose answer
// after an empty line is left out): `cells` its rows of texts, row 0 (the headings) first, in the
// places of the program's table, with `heading_row` and `heading_column` saying whether the text
// had them; or `error`, the reader's Russian message ("строка файла 3, знак 1: …").
export async function readTable(text) {
  const input = inputBytes(text);
  if (input.length + 1 > MAX_RUN_BYTES) throw new RangeError(`trivekta: ${input.length} bytes are more than the module can take`);
  const module = await load();
  const block = module._malloc(input.length + 1);
  if (!block) throw new RangeError(`trivekta: no room in the module's memory for ${input.length} bytes`);
  try {
    module.HEAPU8.set(input, block);
    const status = module._trivekta_read_table(block, input.length);
    const start = module._trivekta_written(1);
    const json = decoder.decode(module.HEAPU8.slice(start, start + module._trivekta_written_size(1)));
    module._trivekta_release();
    if (status !== 0) throw new RangeError('trivekta: reading the table needed more memory than the module has');
    return JSON.parse(json);
  } finally {
    module._free(block);
  }
}

// An option's value given as a number or a text, as the tool's argument.
function optionText(value, name) {
  if (typeof value === 'number') {
    if (!Number.isFinite(value)) throw new RangeError(`trivekta: ${name} must be a finite number, not ${value}`);
    return String(value);
  }
  if (typeof value === 'string') return value;
  throw new TypeError(`trivekta: ${name} must be a number or a string, not ${describe(value)}`);
}

function textArray(value, name) {
  if (!Array.isArray(value)) throw new TypeError(`trivekta: ${name} must be an array of strings, not ${describe(value)}`);
  value.forEach((text, k) => {
    if (typeof text !== 'string') throw new TypeError(`trivekta: ${name}[${k}] must be a string, not ${describe(text)}`);
  });
  return value;
}

function optionsObject(value, name) {
  if (value === undefined) return {};
  if (value === null || typeof value !== 'object' || Array.isArray(value)) {
    throw new TypeError(`trivekta: ${name} must be an object, not ${describe(value)}`);
  }
  return value;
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
  textArray(fields, 'fields');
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
export async function check(csvText, options) {
  const { fields = [], size, separator = '.', format = 'json' } = optionsObject(options, 'the options of check');
  textArray(fields, 'fields');
  const sizeArgs = size === undefined ? [] : ['--size', optionText(size, 'size')];
  const args = ['check', '--format', format, '--separator', separator, ...sizeArgs, '--', '-', ...fields];
  const { status, stdout, stderr } = await runTool(args, csvText);
  const report = format === 'json' ? (status === 2 ? null : parsedJson(stdout)) : stdout;
  return { status, report, message: stderr.replace(/\n$/, '') };
}

// Random systems as `trivekta-table generate` makes them: `format` 'lines' (default), 'markdown',
// 'html' or 'latex'; the others as its options (left out: the tool's defaults; `size` is the
// number of equations). `text` is what it writes; for 'lines', `systems` is the same split into
// lines of n(n+1) field texts each (twelve for three equations).
export async function generate(options) {
  const { count, seed, size, decimals, range, format = 'lines', separator = '.' } = optionsObject(options, 'the options of generate');
  if (format === 'pdf') throw new Error('generate: PDF worksheets need the desktop tool');
  const args = ['generate', '--format', format, '--separator', separator];
  for (const [name, value] of Object.entries({ count, seed, size, decimals, range })) {
    if (value !== undefined) args.push(`--${name}`, optionText(value, name));
  }
  const { status, stdout, stderr } = await runTool(args);
  const result = { status, text: stdout, message: stderr.replace(/\n$/, '') };
  if (format === 'lines' && status === 0) {
    result.systems = stdout.split('\n').filter((line) => line !== '').map((line) => line.split(';'));
  }
  return result;
}
