#!/usr/bin/env python3
"""The site script's bundle of the page's modules (scripts/web_site.py): the bundled page runs as
its modules did, and a module the bundle cannot take stops the build instead of going out wrong.

  python3 tests/web/test_site.py    (run by scripts/test-web-page.sh; needs node)
"""
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / 'scripts'))
import web_site  # noqa: E402


def write(folder, files):
    folder.mkdir(parents=True, exist_ok=True)
    for name, text in files.items():
        (folder / name).write_text(text, encoding='utf-8')


def node(path):
    run = subprocess.run(['node', str(path)], capture_output=True, text=True, check=False)
    return run.returncode, run.stdout, run.stderr


# Modules as the page's are written: one imported by two others (run once, first), a renamed
# import, a const, a function and a class exported, and a module outside the bundle that the entry
# alone imports.
MODULES = {
    'shared.mjs': "export const log = [];\nlog.push('shared');\nexport function note(x) { log.push(x); }\n",
    'left.mjs': "import { note } from './shared.mjs';\nnote('left');\nexport const side = 'left';\n",
    'right.mjs': ("import { note as remember, log } from './shared.mjs';\nremember('right');\n"
                  "export class Side { name() { return 'right'; } }\nexport function count() { return log.length; }\n"),
    'outside.mjs': "export const outside = 'outside';\n",
    'main.mjs': ("import { outside } from './outside.mjs';\nimport { side } from './left.mjs';\n"
                 "import { Side, count } from './right.mjs';\nimport { log } from './shared.mjs';\n"
                 "console.log(JSON.stringify([...log, side, new Side().name(), count(), outside]));\n"),
}
INSIDE = ('main.mjs', 'shared.mjs', 'left.mjs', 'right.mjs')


class BundleTest(unittest.TestCase):
    def test_the_bundle_runs_as_its_modules_did(self):
        with tempfile.TemporaryDirectory() as tmp:
            source, out = pathlib.Path(tmp) / 'source', pathlib.Path(tmp) / 'out'
            write(source, MODULES)
            write(out, {'outside.mjs': MODULES['outside.mjs'],
                        'main.mjs': web_site.bundle('main.mjs', source, INSIDE)})
            want = node(source / 'main.mjs')
            self.assertEqual(want[0], 0, want[2])
            self.assertEqual(node(out / 'main.mjs'), want)

    def test_what_the_bundle_cannot_take_stops_the_build(self):
        cases = {  # what is wrong: the modules besides a main.mjs that imports x from x.mjs
            'a default export': {'x.mjs': 'export default 1;\nexport const x = 2;\n'},
            'an export list': {'x.mjs': 'const x = 1;\nexport { x };\n'},
            'an exported let, whose value may change': {'x.mjs': 'export let x = 1;\n'},
            'a namespace import': {'x.mjs': "import * as y from './y.mjs';\nexport const x = y;\n",
                                   'y.mjs': 'export const y = 1;\n'},
            'a cycle': {'x.mjs': "import { m } from './main.mjs';\nexport const x = 1;\n"},
            'an import from outside but in the entry': {'x.mjs': "import { o } from './o.mjs';\nexport const x = o;\n",
                                                        'o.mjs': 'export const o = 1;\n'},
            'import.meta, which names another file once bundled': {'x.mjs': 'export const x = import.meta.url;\n'},
        }
        main = "import { x } from './x.mjs';\nexport const m = x;\nconsole.log(x);\n"
        for wrong, files in cases.items():
            with self.subTest(wrong), tempfile.TemporaryDirectory() as tmp:
                folder = pathlib.Path(tmp)
                write(folder, {'main.mjs': main, **files})
                with self.assertRaises(SystemExit):
                    web_site.bundle('main.mjs', folder, ('main.mjs', 'x.mjs', 'y.mjs'))

    def test_the_page_bundles_whole_with_its_worker_apart(self):
        # A page module left out of the list would be one more file to fetch; the bundle is a module
        # that parses, and imports runtime.mjs alone, which starts the worker.
        page = web_site.bundle('app.mjs')
        self.assertEqual(re.findall(r"^import .* from '\./([\w-]+\.mjs)';$", page, re.M), ['runtime.mjs'])
        with tempfile.TemporaryDirectory() as tmp:
            bundled = pathlib.Path(tmp) / 'app.mjs'
            bundled.write_text(page, encoding='utf-8')
            run = subprocess.run(['node', '--check', str(bundled)], capture_output=True, text=True, check=False)
            self.assertEqual(run.returncode, 0, run.stderr)



class IndexTest(unittest.TestCase):
    def test_a_site_without_the_module_asks_for_none(self):
        index = (ROOT / 'web' / 'site' / 'index.html').read_text(encoding='utf-8')
        self.assertIn('href="trivekta.wasm"', index)
        without = web_site.without_module(index)
        self.assertNotIn('trivekta.wasm', without)
        # Only the request and its comment go: what stood around them now stands together.
        self.assertIn('<script type="module" async src="runtime.mjs"></script>\n<link rel="manifest"', without)


if __name__ == '__main__':
    unittest.main()
