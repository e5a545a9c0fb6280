#!/usr/bin/env python3
"""The site script's bundle of the page's modules (scripts/web_site.py): the bundled page runs as
its modules did, and a module the bundle cannot take stops the build instead of going out wrong.

  python3 tests/web/test_site.py    (run by scripts/test-web-page.sh; needs node)
"""
import base64
import hashlib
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


def node_check(module):
    """What Node says of the module's text when only parsing it: nothing when it parses."""
    with tempfile.TemporaryDirectory() as tmp:
        path = pathlib.Path(tmp) / 'app.mjs'
        path.write_text(module, encoding='utf-8')
        run = subprocess.run(['node', '--check', str(path)], capture_output=True, text=True, check=False)
        return (run.stderr or f'node exited with {run.returncode}') if run.returncode != 0 else ''


def node(path):
    run = subprocess.run(['node', str(path)], capture_output=True, text=True, check=False)
    return run.returncode, run.stdout, run.stderr


# Modules as the page's and the worker's are written: one imported by two others (run once,
# first), a renamed import, a const, a function, an async function and a class exported, a default
# export as the module's loader has it, and a module outside the bundle that the entry alone imports.
MODULES = {
    'loader.mjs': "var make = (() => (x) => `made ${x}`)();\nexport default make;\n",
    'shared.mjs': ("import make from './loader.mjs';\nexport const log = [];\nlog.push('shared');\n"
                   "export function note(x) { log.push(make(x)); }\nexport async function later() { return make('later'); }\n"),
    'left.mjs': "import { note } from './shared.mjs';\nnote('left');\nexport const side = 'left';\n",
    'right.mjs': ("import { note as remember, log } from './shared.mjs';\nremember('right');\n"
                  "export class Side { name() { return 'right'; } }\nexport function count() { return log.length; }\n"),
    'outside.mjs': "export const outside = 'outside';\n",
    'main.mjs': ("import { outside } from './outside.mjs';\nimport { side } from './left.mjs';\n"
                 "import { Side, count } from './right.mjs';\nimport { log, later } from './shared.mjs';\n"
                 "console.log(JSON.stringify([...log, side, new Side().name(), count(), outside, await later()]));\n"),
}
INSIDE = ('main.mjs', 'shared.mjs', 'left.mjs', 'right.mjs', 'loader.mjs')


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
            'a default export of a value': {'x.mjs': 'export const x = 2;\nexport default 1;\n'},
            'a default export before the end, whose name may change after it':
                {'x.mjs': 'let y = 1;\nexport default y;\ny = 2;\nexport const x = y;\n'},
            'an export list': {'x.mjs': 'const x = 1;\nexport { x };\n'},
            'an exported let, whose value may change': {'x.mjs': 'export let x = 1;\n'},
            'a namespace import': {'x.mjs': "import * as y from './y.mjs';\nexport const x = y;\n",
                                   'y.mjs': 'export const y = 1;\n'},
            'a cycle': {'x.mjs': "import { m } from './main.mjs';\nexport const x = 1;\n"},
            'an import from outside but in the entry': {'x.mjs': "import { o } from './o.mjs';\nexport const x = o;\n",
                                                        'o.mjs': 'export const o = 1;\n'},
        }
        main = "import { x } from './x.mjs';\nexport const m = x;\nconsole.log(x);\n"
        for wrong, files in cases.items():
            with self.subTest(wrong), tempfile.TemporaryDirectory() as tmp:
                folder = pathlib.Path(tmp)
                write(folder, {'main.mjs': main, **files})
                with self.assertRaises(SystemExit):
                    web_site.bundle('main.mjs', folder, ('main.mjs', 'x.mjs', 'y.mjs'))

    def test_the_page_and_its_worker_each_come_whole(self):
        # A module left out of a list would be one more file to fetch, and an import would hold the
        # script back until that file came: a round trip each on a phone's line. The page's
        # script starts the worker before anything else of it runs; each bundle parses as a module.
        page = web_site.bundle('app.mjs')
        self.assertEqual(re.findall(r"^\s*import\b.*$|\bimport\(", page, re.M), [])
        self.assertLess(page.index("new Worker('worker.mjs'"), page.index('// ---- engine.mjs'))
        self.assertEqual(node_check(page), '')
        loader = ROOT / 'build-web' / 'page' / 'trivekta.mjs'
        if not loader.exists():
            self.skipTest('no module loader in build-web/page to bundle the worker with')
        worker = web_site.worker_bundle(loader)
        self.assertEqual(re.findall(r"^\s*import\b.*$", worker, re.M), [])
        self.assertEqual(node_check(worker), '')


class InlineTest(unittest.TestCase):
    """The style sheet and the script go inside index.html, allowed by their digests alone."""
    INDEX = (ROOT / 'web' / 'site' / 'index.html').read_text(encoding='utf-8')

    @staticmethod
    def allowed(policy, directive):
        return next(part.split()[1:] for part in policy.split(';') if part.split()[:1] == [directive])

    def test_the_page_needs_no_other_file_to_be_styled_and_run(self):
        style = (ROOT / 'web' / 'site' / 'style.css').read_text(encoding='utf-8')
        script = web_site.bundle('app.mjs')
        page, policy = web_site.inline_page(self.INDEX, style, script)
        self.assertNotRegex(page, r'(href|src)="(style\.css|app\.mjs)"')
        inline_scripts = re.findall(r'<script type="module">(.*?)</script>', page, re.S)
        inline_styles = re.findall(r'<style>(.*?)</style>', page, re.S)
        self.assertEqual(inline_scripts, [script])
        self.assertEqual(inline_styles, [style])
        meta = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', page).group(1)
        self.assertEqual(meta, policy)
        digest = lambda text: "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"
        self.assertEqual(self.allowed(policy, 'script-src'), ["'self'", "'wasm-unsafe-eval'", digest(script)])
        self.assertEqual(self.allowed(policy, 'style-src'), ["'self'", digest(style)])
        self.assertNotIn('unsafe-inline', policy)
        every = f"/*\n  Content-Security-Policy: {policy}; frame-ancestors 'none'\n"
        self.assertTrue(web_site.host_headers(policy).startswith(every))
        # The page's own answer asks for the module as its head does; a site without one asks for none.
        link = '<trivekta.wasm>; rel=preload; as=fetch; type="application/wasm"; crossorigin'
        self.assertIn('<link rel="preload" href="trivekta.wasm" as="fetch" type="application/wasm" crossorigin>', page)
        self.assertIn(f'\n/\n  Link: {link}\n/index.html\n  Link: {link}\n', web_site.host_headers(policy))
        self.assertNotIn('Link', web_site.host_headers(policy, module=False))

    def test_text_that_would_end_its_element_early_stops_the_build(self):
        cases = {  # what is wrong: (style, script, index)
            'a script that closes its element': ('p {}', "const s = '</SCRIPT>';", self.INDEX),
            'a style sheet that closes its element': ('p::after { content: "</style>"; }', 'x();', self.INDEX),
            'a comment opener, which changes how the script is read': ('p {}', "const s = '<!--';", self.INDEX),
            'no place for the style sheet': ('p {}', 'x();', self.INDEX.replace('<link rel="stylesheet" href="style.css">\n', '')),
            'no place for the script': ('p {}', 'x();', self.INDEX.replace('<script type="module" src="app.mjs"></script>', '')),
            'no policy': ('p {}', 'x();', re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>', '', self.INDEX)),
        }
        for wrong, (style, script, index) in cases.items():
            with self.subTest(wrong), self.assertRaises(SystemExit):
                web_site.inline_page(index, style, script)


class CommentTest(unittest.TestCase):
    """The copy inside the page goes without comments, and without anything else."""

    def test_comments_go_and_nothing_else(self):
        script, style = web_site.js_without_comments, web_site.css_without_comments
        cases = [  # (which copy, source, what goes out)
            (script, '// alone\nconst a = 1;\n', 'const a = 1;\n'),
            (script, '  /* alone,\n     on two lines */\nf();\n', 'f();\n'),
            (script, 'f(); // beside\ng();\n', 'f();  \ng();\n'),
            (script, "const s = '// not a comment', t = \"/* nor this */\";\n",
             "const s = '// not a comment', t = \"/* nor this */\";\n"),
            (script, 'const r = /\\/*x/g;\n', 'const r = /\\/*x/g;\n'),
            (script, 'const u = `a // b\n/* c */`;\n', 'const u = `a // b\n/* c */`;\n'),
            # A comment holding a line break ends a statement where it stood: so does what replaces it.
            (script, 'let a = 1 /*\n*/ let b = 2;\n', 'let a = 1 \n let b = 2;\n'),
            (script, 'x = /* x */ 1;\n', 'x =   1;\n'),
            (style, '/* alone */\np { x: 1; }\n', 'p { x: 1; }\n'),
            (style, 'p { x: 1; } /* beside */\n', 'p { x: 1; } \n'),
            (style, 'p::after { content: "/* kept */"; }\n', 'p::after { content: "/* kept */"; }\n'),
            (style, "p::after { content: 'it\\'s /* kept */'; }\n", "p::after { content: 'it\\'s /* kept */'; }\n"),
        ]
        for strip, source, want in cases:
            with self.subTest(source):
                self.assertEqual(strip(source), want)
        # What cannot be read stops the build.
        for strip, broken in ((script, 'const = ;'), (style, 'p { x: 1; } /* never ends')):
            with self.subTest(broken), self.assertRaises(SystemExit):
                strip(broken)

    def test_the_pages_script_still_parses_without_them(self):
        script = web_site.js_without_comments(web_site.bundle('app.mjs'))
        self.assertNotIn('// ----', script)
        self.assertEqual(node_check(script), '')


class IndexTest(unittest.TestCase):
    def test_a_site_without_the_module_asks_for_none(self):
        index = (ROOT / 'web' / 'site' / 'index.html').read_text(encoding='utf-8')
        self.assertIn('href="trivekta.wasm"', index)
        without = web_site.without_module(index)
        self.assertNotIn('trivekta.wasm', without)
        # Only the request and its comment go: what stood around them now stands together.
        self.assertIn('</title>\n<link rel="manifest"', without)


if __name__ == '__main__':
    unittest.main()
