// The JavaScript API of the WebAssembly module (web/api.mjs): what a page gets back from each
// call. The bytes themselves are held to the native tool by scripts/compare_web.py; these check
// the wrapping: arguments passed through as the tool reads them, results parsed, statuses kept.
//   node --test tests/web/    (TRIVEKTA_WEB_BUILD: the build folder, build-web by default)
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const build = path.resolve(process.env.TRIVEKTA_WEB_BUILD ?? 'build-web');
const { solve, check, generate, runTool } = await import(pathToFileURL(path.join(build, 'api.mjs')).href);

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
  assert.match(wrongSize.message, /where 12 are needed \(3 equations\)/);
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
