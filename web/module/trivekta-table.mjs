#!/usr/bin/env node
// trivekta-table through the WebAssembly module: the same arguments, standard input, regional
// settings, output bytes and exit status as the native tool, for machines with no native build
// (and for testing the module against the native tool). `generate --format pdf` is refused: the
// PDF writer is the desktop tool's.
//
//   node trivekta-table.mjs --format json 1 2 3 4 5 6 7 8 9 10 11 12
//   LC_ALL=ru_RU.UTF-8 node trivekta-table.mjs < systems.txt
//
// The module runs in a worker thread: its work is one synchronous call, during which a thread
// that runs it hears no signal. The main thread stays free to catch Ctrl+C and kill, removes the
// temporary file of an output under way (as the native tool's handlers do) and ends by the same
// signal.
import fs from 'node:fs';
import path from 'node:path';
import process from 'node:process';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';

import { localeSeparatorText } from './locale.mjs';

// Waits a moment for a pipe that has nothing to give or take yet.
function pause() {
  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 1);
}

// The host's files as they are, where emscripten's NODEFS shows them otherwise: a folder's listing
// stops at the first entry that is not a file, folder or link (a named pipe, a socket) or whose name
// is not UTF-8 (NODEFS passes names as JavaScript strings); a link's target comes back relative
// to the mount, so that no link leads where it leads on the host; and a named pipe is read at
// an offset, which pipes refuse. Here every entry is listed with its own type, a name that is no
// UTF-8 goes through as its bytes (the module's names keep each such byte as a lone surrogate:
// byte_names.js), a link gives its target as it is (the host's folders are mounted under their
// own names), and a pipe, socket or device is opened without waiting for its other end and read
// and written as a stream.
function showHostFilesAsTheyAre(module) {
  const { FS, NODEFS, pathText, pathBytes } = module;
  const ops = NODEFS.node_ops;
  const streams = NODEFS.stream_ops;
  const hostError = (error) => {
    if (!error.code) throw error;
    return new FS.ErrnoError(NODEFS.convertNodeCode(error));
  };
  const hostCall = (call) => {
    try {
      return call();
    } catch (error) {
      throw hostError(error);
    }
  };

  // A host path from the module's names: a string, or bytes where some name is not UTF-8.
  const escaped = /[\uDC80-\uDCFF]/;
  const hostPath = (parts) => {
    if (!parts.some((part) => escaped.test(part))) return path.join(...parts);
    return Buffer.concat(parts.flatMap((part, k) => (k === 0 ? [pathBytes(part)] : [Buffer.from('/'), pathBytes(part)])));
  };
  const nodeParts = (node) => {
    const parts = [];
    for (; node.parent !== node; node = node.parent) parts.push(node.name);
    parts.push(node.mount.opts.root);
    return parts.reverse();
  };
  NODEFS.realPath = (node) => hostPath(nodeParts(node));
  const childPath = (parent, name) => hostPath([...nodeParts(parent), name]);

  // A listing tells each entry's type through FS.isChrdev and its kin, which take any entry that is
  // no folder, link or device for a regular file: a pipe or socket then counts as a device, never
  // as a file to read (stat still tells each its own type).
  const isChrdev = FS.isChrdev;
  FS.isChrdev = (mode) => isChrdev(mode) || FS.isFIFO(mode) || FS.isSocket(mode) || FS.isBlkdev(mode);

  const createNode = NODEFS.createNode;
  NODEFS.createNode = (parent, name, mode, dev) => {
    if (FS.isDir(mode) || FS.isFile(mode) || FS.isLink(mode)) return createNode(parent, name, mode, dev);
    const node = FS.createNode(parent, name, mode, dev);
    node.node_ops = ops;
    node.stream_ops = streams;
    return node;
  };
  ops.lookup = (parent, name) => NODEFS.createNode(parent, name, hostCall(() => fs.lstatSync(childPath(parent, name))).mode);
  ops.readdir = (node) =>
    hostCall(() => fs.readdirSync(NODEFS.realPath(node), { encoding: 'buffer' })).map((bytes) => pathText(bytes));
  ops.unlink = (parent, name) => hostCall(() => fs.unlinkSync(childPath(parent, name)));
  ops.rmdir = (parent, name) => hostCall(() => fs.rmdirSync(childPath(parent, name)));
  ops.symlink = (parent, name, target) =>
    hostCall(() => fs.symlinkSync(escaped.test(target) ? Buffer.from(pathBytes(target)) : target, childPath(parent, name)));
  ops.rename = (node, newParent, newName) => {
    hostCall(() => fs.renameSync(NODEFS.realPath(node), childPath(newParent, newName)));
    node.parent = newParent;
    node.name = newName;
  };
  ops.readlink = (node) => pathText(hostCall(() => fs.readlinkSync(NODEFS.realPath(node), { encoding: 'buffer' })));

  const isStream = (stream) => !FS.isFile(stream.node.mode) && !FS.isDir(stream.node.mode);
  const { open, close, read, write } = streams;
  streams.open = (stream) => {
    if (!isStream(stream)) return open(stream);
    const flags = NODEFS.flagsForNode(stream.flags);
    const reading = (stream.flags & 3) === 0;  // O_RDONLY
    stream.nfd = hostCall(() => fs.openSync(NODEFS.realPath(stream.node), reading ? flags | fs.constants.O_NONBLOCK : flags));
  };
  streams.close = (stream) => {
    if (!isStream(stream)) return close(stream);
    if (stream.nfd !== undefined) hostCall(() => fs.closeSync(stream.nfd));
  };
  // A pipe or device read or written without blocking: one that has nothing yet waits and tries
  // again, as the native tool's blocking call would.
  const untilDone = (transfer) => {
    for (;;) {
      try {
        return transfer();
      } catch (error) {
        if (error.code !== 'EAGAIN') throw hostError(error);
        pause();
      }
    }
  };
  streams.read = (stream, buffer, offset, length, position) => {
    if (!isStream(stream)) return read(stream, buffer, offset, length, position);
    return untilDone(() => fs.readSync(stream.nfd, Buffer.from(buffer.buffer), offset, length, null));
  };
  streams.write = (stream, buffer, offset, length, position) => {
    if (!isStream(stream)) return write(stream, buffer, offset, length, position);
    return untilDone(() => fs.writeSync(stream.nfd, Buffer.from(buffer.buffer), offset, length, null));
  };
}

// The host's directories in the module's file system under the same names, so that file names on
// the command line (check's table, generate --output) mean what they mean to the native tool.
function mountHostFiles(module) {
  const { FS, NODEFS } = module;
  showHostFilesAsTheyAre(module);
  for (const entry of fs.readdirSync('/', { withFileTypes: true })) {
    if (!entry.isDirectory() || ['dev', 'proc', 'sys'].includes(entry.name)) continue;
    const mountPoint = `/${entry.name}`;
    try {
      if (!FS.analyzePath(mountPoint).exists) FS.mkdir(mountPoint);
      FS.mount(NODEFS, { root: mountPoint }, mountPoint);
    } catch {
      // a directory that cannot be reached cannot be named either
    }
  }
  // The module's own /dev stays (its null device and standard streams); a full device joins it, so
  // that output sent there fails and says so, as on the host, instead of vanishing into memory.
  try {
    FS.createDevice('/dev', 'full', () => null, () => { throw new Error('no space left on device'); });
  } catch {
    // already there
  }
  FS.chdir(process.cwd());
}

function readInput(bytes) {
  for (;;) {
    try {
      return fs.readSync(0, bytes);
    } catch (error) {
      if (error.code === 'EAGAIN') {  // non-blocking input with nothing there yet: wait a little
        pause();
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
      pause();  // let the reader catch up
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

// What the worker and the main thread share about an output file under way: whether the worker is
// making or giving up a temporary file (which a signal then waits for, as the native tool holds
// its signals back), or the process is ending by a signal (after which no file is begun), and
// the temporary file's path, if any.
const FREE = 0;
const HELD = 1;
const ENDING = 2;
const PATH_MAX = 4096;  // the native tool's longest guarded path, its terminating NUL included
const ENDING_SIGNALS = ['SIGINT', 'SIGTERM', 'SIGHUP'];

function sharedState(buffer) {
  return { state: new Int32Array(buffer, 0, 2), path: new Uint8Array(buffer, 8, PATH_MAX) };
}

// The worker: the module run on the host's files and standard streams, its exit status posted.
async function runModule({ args, separator, umask, shared }) {
  const { load, writeArguments } = await import('./api.mjs');
  const module = await load();
  module.hostRead = readInput;
  module.hostWrite = writeOutput;
  // New files get the host's umask, as the native tool's do (the module's own is 0777).
  module._umask(umask);
  const { state, path: pending } = sharedState(shared);
  module.holdEndingSignals = (hold) => {
    if (!hold) {
      Atomics.store(state, 0, FREE);
      Atomics.notify(state, 0);
      return;
    }
    // A process that is ending by a signal begins no file: this thread waits for the end.
    while (Atomics.compareExchange(state, 0, FREE, HELD) !== FREE) Atomics.wait(state, 0, ENDING);
  };
  module.guardTemporary = (bytes) => {
    if (bytes !== null) pending.set(bytes);
    state[1] = bytes === null ? -1 : bytes.length;
  };
  mountHostFiles(module);

  const argsSize = args.reduce((sum, bytes) => sum + bytes.length + 1, 0);
  const block = module._malloc(argsSize + separator.length + 1);
  const at = writeArguments(module, args, block);
  module.HEAPU8.set(separator, at);
  const status = module._trivekta_run_process(block, argsSize, at, separator.length);
  module._free(block);
  parentPort.postMessage(status);
}

// The main thread: starts the worker, takes its exit status, and on SIGINT, SIGTERM or SIGHUP
// removes the temporary file of an output under way and ends by that signal, as the native tool
// does (the shell then sees the same status).
function runWorker() {
  const shared = new SharedArrayBuffer(8 + PATH_MAX);
  const { state, path: pending } = sharedState(shared);
  state[1] = -1;
  const data = {
    // Copies of their own, not views of a larger buffer, so that only they are sent.
    args: commandLineBytes().map((bytes) => Uint8Array.from(bytes)),
    separator: new TextEncoder().encode(localeSeparatorText()),
    umask: process.umask(),
    shared,
  };
  const worker = new Worker(new URL(import.meta.url), { workerData: data });
  let status = 1;  // a worker that failed before it had one
  worker.on('message', (value) => {
    status = value;
  });
  worker.on('error', (error) => {
    process.stderr.write(`${error?.stack ?? error}\n`);
  });
  worker.on('exit', () => {
    process.exitCode = status;
  });

  const end = (signal) => {
    for (;;) {
      const was = Atomics.compareExchange(state, 0, FREE, ENDING);
      if (was === FREE) break;
      if (was === ENDING) return;
      Atomics.wait(state, 0, HELD);
    }
    if (state[1] >= 0) {
      try {
        fs.unlinkSync(Buffer.from(pending.subarray(0, state[1])));
      } catch {
        // already renamed into place, or removed
      }
    }
    for (const other of ENDING_SIGNALS) process.removeListener(other, end);
    process.kill(process.pid, signal);
  };
  for (const signal of ENDING_SIGNALS) process.on(signal, end);
}

if (isMainThread) {
  runWorker();
} else {
  await runModule(workerData);
}
