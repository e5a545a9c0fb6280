#!/usr/bin/env node
// trivekta-table through the WebAssembly module: the same arguments, standard input, regional
// settings, output bytes and exit status as the native tool, for machines with no native build
// (and for testing the module against the native tool). `generate --format pdf` is refused: the
// PDF writer is the desktop tool's.
//
//   node trivekta-table.mjs --format json 1 2 3 4 5 6 7 8 9 10 11 12
//   LC_ALL=ru_RU.UTF-8 node trivekta-table.mjs < systems.txt
import fs from 'node:fs';
import process from 'node:process';

import { load } from './api.mjs';

// The decimal separator of the regional settings, found as the native tool finds it: the first
// non-empty of LC_ALL, LC_NUMERIC and LANG names a locale ("ru_RU.UTF-8"), looked up in CLDR data
// (here the JavaScript engine's, there Qt's) with its likely region ("ar" is "ar_EG"); "C",
// "POSIX", an unset or an unknown name give "" (no locale named: "." for a solve, the table's own
// separator for check).
function localeSeparatorText(environment = process.env) {
  for (const variable of ['LC_ALL', 'LC_NUMERIC', 'LANG']) {
    const name = environment[variable];
    if (name === undefined || name === '') continue;
    const tag = name.replace(/[.@].*$/, '').replace(/_/g, '-');
    try {
      if (Intl.NumberFormat.supportedLocalesOf(tag).length === 0) return '';
      // A language alone takes its likely region ("ar" -> "ar-EG"), as Qt does; the likely script
      // is left out, since the engine's data then falls back past the region.
      const locale = new Intl.Locale(tag);
      const likely = locale.maximize();
      const lookup = locale.region === undefined && likely.region !== undefined ? `${locale.language}-${likely.region}` : tag;
      const parts = new Intl.NumberFormat(lookup).formatToParts(1.5);
      return parts.find((part) => part.type === 'decimal')?.value ?? '.';
    } catch {
      return '';  // not a locale name at all, such as "C" or "POSIX"
    }
  }
  return '';
}

// The host's directories in the module's file system under the same names, so that file names on
// the command line (check's table, generate --output) mean what they mean to the native tool.
function mountHostFiles(module) {
  const { FS, NODEFS } = module;
  for (const entry of fs.readdirSync('/', { withFileTypes: true })) {
    if (!entry.isDirectory() || ['dev', 'proc', 'sys'].includes(entry.name)) continue;
    const path = `/${entry.name}`;
    try {
      if (!FS.analyzePath(path).exists) FS.mkdir(path);
      FS.mount(NODEFS, { root: path }, path);
    } catch {
      // a directory that cannot be reached cannot be named either
    }
  }
  FS.chdir(process.cwd());
}

function readInput(bytes) {
  for (;;) {
    try {
      return fs.readSync(0, bytes);
    } catch (error) {
      if (error.code === 'EAGAIN') {  // non-blocking input with nothing there yet: wait a little
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
        continue;
      }
      if (error.code === 'EOF') return 0;
      throw error;
    }
  }
}

function writeOutput(fd, bytes) {
  // A pipe that Node has made non-blocking takes what fits and answers EAGAIN for the rest.
  for (let done = 0; done < bytes.length;) {
    try {
      done += fs.writeSync(fd, bytes, done, bytes.length - done);
    } catch (error) {
      if (error.code !== 'EAGAIN') return false;  // the tool reports it as the native one does
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);  // let the reader catch up
    }
  }
  return true;
}

// The arguments as the bytes they were given: Node's process.argv has them decoded as UTF-8, with
// any malformed byte replaced, where the native tool sees (and reports) the byte itself. Linux
// keeps the raw command line; elsewhere the decoded one has to do.
function commandLineBytes() {
  const count = process.argv.length - 2;
  try {
    const raw = fs.readFileSync('/proc/self/cmdline');
    const parts = [];
    for (let start = 0; start < raw.length;) {
      const end = raw.indexOf(0, start);
      parts.push(raw.subarray(start, end < 0 ? raw.length : end));
      start = end < 0 ? raw.length : end + 1;
    }
    if (parts.length >= count) return parts.slice(parts.length - count);
  } catch {
    // no /proc
  }
  const encoder = new TextEncoder();
  return process.argv.slice(2).map((arg) => encoder.encode(arg));
}

async function main() {
  const module = await load();
  module.hostRead = readInput;
  module.hostWrite = writeOutput;
  mountHostFiles(module);

  const encoder = new TextEncoder();
  const args = commandLineBytes();
  const argsSize = args.reduce((sum, bytes) => sum + bytes.length + 1, 0);
  const separator = encoder.encode(localeSeparatorText());
  const block = module._malloc(argsSize + separator.length + 1);
  let at = block;
  for (const bytes of args) {
    module.HEAPU8.set(bytes, at);
    at += bytes.length;
    module.HEAPU8[at++] = 0;
  }
  module.HEAPU8.set(separator, at);
  process.exitCode = module._trivekta_run_process(block, argsSize, at, separator.length);
  module._free(block);
}

await main();
