// The JavaScript API of the WebAssembly module (web/module/api.mjs): what a page gets back from each
// call. The bytes themselves are held to the native tool by scripts/compare_web.py; these check
// the wrapping: arguments passed through as the tool reads them, results parsed, statuses kept.
//   node --test tests/web/    (TRIVEKTA_WEB_BUILD: the build folder, build-web by default)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const build = path.resolve(process.env.TRIVEKTA_WEB_BUILD ?? 'build-web');
const { solve, check, generate, readTable, runTool, runToolBytes } = await import(pathToFileURL(path.join(build, 'api.mjs')).href);

const example = ['1,14', '-2,15', '-5,11', '-4,16', '-0,71', '0,81', '-0,02', '-0,17', '0,42', '-1,13', '7,05', '6,15'];

test('solve gives the table, the answer, the explanations and the exact solution', async () => {
  const { status, report, message } = await solve(example, ',');
  assert.equal(status, 0);
  assert.equal(message, '');
  assert.deepEqual(report.answer, ['x1= 0,2266', 'x2= 0,0100', 'x3= 0,8604']);
  assert.equal(report.cells[4][2], '-1,8860');
  assert.ok(report.explain.length > 0);
  assert.ok(report.exact !== null);
});

test('field texts that look like options reach the solve as field texts', async () => {
  // "-e" would be an option on a command line; after "--" it is a field, refused as a number.
  const { status, report, message } = await solve(['-e', ...example.slice(1)], ',');
  assert.equal(status, 1);
  assert.notEqual(report, null);
  assert.doesNotMatch(message, /option/);
});

test('a refused system gives its box text, in the report too, and no answer', async () => {
  const { status, report, message } = await solve(Array(12).fill('0'), ',');
  assert.equal(status, 1);
  assert.equal(message, 'Не все поля заполнены!!!');
  assert.equal(report.refused, message);
  assert.equal(report.answer, null);
});

test('a separator that cannot be one is a usage error, not a report', async () => {
  const { status, report } = await solve(example, '5');
  assert.equal(status, 2);
  assert.equal(report, null);
});

test('check marks the table that the tool writes as all correct, and a slip as not', async () => {
  const table = (await runTool(['--format', 'csv', '--separator', ',', '--', ...example])).stdout;
  const marked = await check(table, { separator: ',' });
  assert.equal(marked.status, 0);
  assert.equal(marked.report.counts.wrong, 0);
  assert.equal(marked.report.score.total, 100);
  const slipped = table.replace('-1,8860', '-1,8861');
  const withFields = await check(slipped, { separator: ',', fields: example });
  assert.equal(withFields.status, 1);
  assert.notEqual(withFields.report.first_error, null);
});

test('check takes a table of two equations, its size told or read from the table', async () => {
  const two = ['2', '1', '5', '1', '3', '10'];
  const table = (await runTool(['--format', 'csv', '--separator', ',', '--', ...two])).stdout;
  const told = await check(table, { separator: ',', size: 2, fields: two });
  assert.equal(told.status, 0);
  assert.equal(told.report.size, 2);
  assert.equal(told.report.answers.length, 2);
  const wrongSize = await check(table, { separator: ',', size: 3 });
  assert.equal(wrongSize.status, 2);
  assert.match(wrongSize.message, /а нужно 12 \(уравнений: 3\)/);
});

test('generate gives the same systems for the same seed, split into fields', async () => {
  const a = await generate({ count: 3, seed: 2026, separator: ',' });
  const b = await generate({ count: 3, seed: 2026, separator: ',' });
  assert.equal(a.status, 0);
  assert.equal(a.systems.length, 3);
  assert.ok(a.systems.every((fields) => fields.length === 12));
  assert.equal(a.text, b.text);
  const four = await generate({ count: 2, seed: 2026, size: 4, separator: ',' });
  assert.equal(four.status, 0);
  assert.ok(four.systems.every((fields) => fields.length === 20));
  await assert.rejects(generate({ format: 'pdf' }), /PDF/);
});

test('runTool keeps output bytes and messages apart and passes the locale separator', async () => {
  const run = await runTool(['generate', '--count', '1', '--decimals', '2'], '', '٫');
  assert.equal(run.status, 0);
  assert.match(run.stdout, /٫/);
  assert.equal(run.stderr, '');
});

// ---- wrong calls: a clear error, and the module as good as before --------------------------------

test('wrong arguments are refused with a TypeError or RangeError, and solve stays right after each', async () => {
  const want = await solve(example, ',');
  assert.equal(want.status, 0);
  const cases = [
    // [what, call, error class]
    ['arguments not an array', () => runTool('--version'), TypeError],
    ['an argument not a string', () => runTool(['--count', 3]), TypeError],
    ['an argument with NUL', () => runTool(['--format', 'json\0--explain']), RangeError],
    ['input a number', () => runTool(['check', '-'], 123), TypeError],
    ['input a boolean', () => runTool([], true), TypeError],
    ['input null', () => runTool([], null), TypeError],
    ['input an array-like with a negative length', () => runTool([], { length: -64 }), TypeError],
    ['input an array of numbers', () => runTool([], [49, 50]), TypeError],
    ['locale separator a number', () => runTool([], '', 5), TypeError],
    ['locale separator with NUL', () => runTool([], '', ',\0'), RangeError],
    ['check of a number', () => check(123), TypeError],
    ['check of a boolean', () => check(true), TypeError],
    ['check with a NUL in its format', () => check('', { format: 'html\0--class' }), RangeError],
    ['check with a NUL in its separator', () => check('', { separator: ',\0' }), RangeError],
    ['check with a NUL in a field', () => check('', { fields: ['1\0--class', ...example.slice(1)] }), RangeError],
    ['check with fields not an array', () => check('', { fields: '1;2;3' }), TypeError],
    ['check with a size that is an object', () => check('', { size: {} }), TypeError],
    ['check with a size that is NaN', () => check('', { size: NaN }), RangeError],
    ['check with options a string', () => check('', 'json'), TypeError],
    ['solve of a string', () => solve(example.join(';'), ','), TypeError],
    ['solve of numbers', () => solve(example.map(Number), ','), TypeError],
    ['solve with a NUL separator', () => solve(example, '\0'), RangeError],
    ['solve with a field that holds NUL', () => solve(['1\0', ...example.slice(1)], ','), RangeError],
    ['generate with a count that is an object', () => generate({ count: {} }), TypeError],
    ['generate with an endless seed', () => generate({ seed: Infinity }), RangeError],
    ['generate with options null', () => generate(null), TypeError],
    ['input past what the module can address', () => runToolBytes(['check', '-'], new Uint8Array(2 ** 31 + 8)), RangeError],
    ['input past what the module can allocate', () => runToolBytes(['check', '-'], new Uint8Array(2 ** 31 - 4096)), RangeError],
  ];
  for (const [what, call, kind] of cases) {
    await assert.rejects(call, (error) => error instanceof kind && /^trivekta: /.test(error.message), what);
    assert.deepEqual(await solve(example, ','), want, `solve after: ${what}`);
  }
});

test('standard input as bytes of any view reads as the same text', async () => {
  const table = (await runTool(['--format', 'csv', '--separator', ',', '--', ...example])).stdout;
  const want = await runTool(['check', '--format', 'json', '--separator', ',', '-'], table);
  const bytes = new TextEncoder().encode(`xx${table}`);
  for (const input of [bytes.subarray(2), bytes.buffer.slice(2), new DataView(bytes.buffer, 2)]) {
    const got = await runToolBytes(['check', '--format', 'json', '--separator', ',', '-'], input);
    assert.equal(got.status, want.status);
    assert.equal(new TextDecoder().decode(got.stdout), want.stdout);
  }
});

test('loading the module leaves the host process its own handlers', () => {
  const script = `
    const events = ['uncaughtException', 'unhandledRejection', 'exit'];
    const count = () => events.map((e) => process.listeners(e).length);
    const before = count();
    const api = await import(${JSON.stringify(pathToFileURL(path.join(build, 'api.mjs')).href)});
    await api.solve(${JSON.stringify(example)}, ',');
    console.log(JSON.stringify({ before, after: count() }));
    setTimeout(() => { throw new Error('the host its own'); }, 0);`;
  const run = spawnSync(process.execPath, ['--input-type=module', '-e', script], { encoding: 'utf8' });
  const { before, after } = JSON.parse(run.stdout);
  assert.deepEqual(after, before);
  // Node's own handling of the host's uncaught exception: status 1 and its message.
  assert.equal(run.status, 1, run.stderr);
  assert.match(run.stderr, /the host its own/);
});

test('readTable gives the cells of a table as the check reads it, from every layout it takes', async () => {
  const solved = (await solve(example, ',')).report;
  const text = (await runTool(['--separator', ',', '--', ...example])).stdout;
  const csv = (await runTool(['--format', 'csv', '--separator', ',', '--', ...example])).stdout;
  const tabs = solved.cells.map((row) => `${row.join('\t')}\n`).join('');
  // The page's "Копировать таблицу": the table, an empty line, the answer and the exact solution.
  const copy = `${tabs}\nОТВЕТ:\n${solved.answer.map((line) => `${line}\n`).join('')}${solved.exact_line}\n`;
  const bare = csv.split('\n').slice(1, 13).map((line) => `${line.slice(line.indexOf(';') + 1)}\n`).join('');
  const body = (cells) => cells.slice(1).map((row) => row.slice(1));
  for (const [what, input, headings] of [['text', text, true], ['csv', csv, true], ['tabs', tabs, true],
    ['the page copy', copy, true], ['csv without headings', bare, false]]) {
    const read = await readTable(input);
    assert.equal(read.error, undefined, what);
    assert.deepEqual(body(read.cells), body(solved.cells), what);
    assert.equal(read.heading_row, headings, what);
    assert.equal(read.heading_column, headings, what);
  }
});

test('readTable says in Russian where a text stops being a table', async () => {
  for (const input of ['первая\nвторая\n', 'x1;x2;x3\n1;2\n', '']) {
    const read = await readTable(input);
    assert.equal(read.cells, undefined);
    assert.match(read.error, /^строка файла \d+, знак \d+: /);
    assert.doesNotMatch(read.error, /[A-Za-z]{3,}/);
  }
});
