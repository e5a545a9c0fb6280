// The API's fresh load after a run that failed inside the module: it loads the module with the
// options of the first load again (the page's worker instantiates the module itself, in its two
// parts, through instantiateWasm), and the next run is answered by the fresh module.
//   node --test tests/web/    (TRIVEKTA_WEB_BUILD: the build folder, build-web by default)
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const build = path.resolve(process.env.TRIVEKTA_WEB_BUILD ?? 'build-web');
const { load, runTool } = await import(pathToFileURL(path.join(build, 'api.mjs')).href);

test('a run that fails inside the module is followed by a fresh load with the first options', async () => {
  const compiled = await WebAssembly.compile(await readFile(path.join(build, 'trivekta.wasm')));
  let instances = 0;
  const first = await load({
    instantiateWasm(imports, done) {
      instances++;
      WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled));
      return {};
    },
  });
  assert.equal(instances, 1);
  // As a trap would: the run stops inside the module.
  first._trivekta_run = () => { throw new WebAssembly.RuntimeError('unreachable'); };
  await assert.rejects(runTool(['--version']), /the module failed/);
  const { status, stdout } = await runTool(['--format', 'json', '--separator', ',', '--',
    '1,14', '-2,15', '-5,11', '-4,16', '-0,71', '0,81', '-0,02', '-0,17', '0,42', '-1,13', '7,05', '6,15']);
  assert.equal(status, 0);
  assert.deepEqual(JSON.parse(stdout).answer, ['x1= 0,2266', 'x2= 0,0100', 'x3= 0,8604']);
  assert.equal(instances, 2);
  assert.notEqual(await load(), first);
});
