// The Node command (trivekta-table.mjs) with the host's files: what it creates and what it reads
// from a class's folder, set beside the native tool where one is built (build/cli/trivekta-table,
// or TRIVEKTA_NATIVE_TABLE).
//   node --test tests/web/    (TRIVEKTA_WEB_BUILD: the build folder, build-web by default)
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

const build = path.resolve(process.env.TRIVEKTA_WEB_BUILD ?? 'build-web');
const command = path.join(build, 'trivekta-table.mjs');
const native = path.resolve(process.env.TRIVEKTA_NATIVE_TABLE ?? 'build/cli/trivekta-table');
const haveNative = fs.existsSync(native);

const example = ['1,14', '-2,15', '-5,11', '-4,16', '-0,71', '0,81', '-0,02', '-0,17', '0,42', '-1,13', '7,05', '6,15'];

// The command under a shell, so that the umask is the one given.
function run(program, args, { umask = '022', cwd } = {}) {
  const quoted = [program, ...args].map((a) => `'${a.replace(/'/g, "'\\''")}'`).join(' ');
  const prefix = program.endsWith('.mjs') ? `'${process.execPath}' ` : '';
  return spawnSync('/bin/sh', ['-c', `umask ${umask}; exec ${prefix}${quoted}`], { cwd, timeout: 60000, encoding: 'buffer' });
}

function scratch() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'trivekta-command-'));
}

test('generate --output creates its file with the mode of the umask, as the native tool does', () => {
  const dir = scratch();
  try {
    for (const [umask, mode] of [['022', 0o644], ['077', 0o600], ['002', 0o664]]) {
      const tools = haveNative ? [command, native] : [command];
      for (const tool of tools) {
        const file = path.join(dir, `new-${umask}-${path.basename(tool)}.txt`);
        const result = run(tool, ['generate', '--count', '1', '--output', file], { umask });
        assert.equal(result.status, 0, result.stderr.toString());
        assert.equal(fs.statSync(file).mode & 0o7777, mode, `${tool} under umask ${umask}`);
      }
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('check --class reads every entry of a folder as the host has it, and nothing waits on a pipe', () => {
  const dir = scratch();
  try {
    const table = execFileSync(process.execPath, [command, '--format', 'csv', '--separator', ',', '--', ...example]);
    const slipped = Buffer.from(table.toString().replace('-1,8860', '-1,8861'));
    const folder = path.join(dir, 'class');
    fs.mkdirSync(folder);
    fs.writeFileSync(path.join(folder, 'anna.csv'), table);
    fs.writeFileSync(path.join(folder, 'boris.csv'), slipped);
    // A name that is no UTF-8, holding a table that is read.
    fs.writeFileSync(Buffer.concat([Buffer.from(`${folder}/zq`), Buffer.from([0xff, 0xfe]), Buffer.from('zq.csv')]), table);
    execFileSync('mkfifo', [path.join(folder, 'pipe.csv')]);
    fs.symlinkSync(path.join(folder, 'anna.csv'), path.join(folder, 'link-abs.csv'));
    fs.symlinkSync('boris.csv', path.join(folder, 'link-rel.csv'));
    fs.symlinkSync('missing.csv', path.join(folder, 'link-dangling.csv'));

    const args = ['check', '--class', '--format', 'csv', '--separator', ',', folder];
    const result = run(command, args);
    assert.equal(result.signal, null, 'the command finished (a pipe with no writer must not hold it)');
    // The name that is no UTF-8 as its bytes, written as \xNN, as the native tool has it.
    const out = result.stdout.toString();
    const lines = out.split('\n').filter((l) => l !== '');
    // The files' own rows, each marked on its own table: anna's right, boris's not, and the file
    // whose name is no UTF-8 reached (it holds anna's table) and marked as hers.
    const row = (name) => lines.find((l) => l.includes(name));
    for (const name of ['anna', 'boris', 'zq\\xFF\\xFEzq']) assert.ok(row(name), `no row for ${name}:\n${out}\n${result.stderr}`);
    assert.notEqual(row('anna').replace('anna', ''), row('boris').replace('boris', ''));
    assert.equal(row('zq\\xFF\\xFEzq.csv').replace('zq\\xFF\\xFEzq', ''), row('anna').replace('anna', ''));
    if (haveNative) {
      // The rest as the native tool has it: the same rows, messages and status for the pipe and the links.
      const want = run(native, args);
      assert.deepEqual(result.stdout, want.stdout);
      assert.deepEqual(result.stderr, want.stderr);
      assert.equal(result.status, want.status);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('check of a named pipe with no writer ends, as an empty table', () => {
  const dir = scratch();
  try {
    const fifo = path.join(dir, 'table.csv');
    execFileSync('mkfifo', [fifo]);
    const result = run(command, ['check', '--separator', ',', fifo]);
    assert.equal(result.signal, null, 'the command finished');
    assert.equal(result.status, 2, result.stderr.toString());
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
