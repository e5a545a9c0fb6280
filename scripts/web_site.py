#!/usr/bin/env python3
"""Builds the static site: web/site/ with the pictures, the answer's font and the solver module, into
build-web/site/. The maker's settings come from the top CMakeLists.txt (their defaults), the
service worker gets the list of files with their digests and a version made from them. Each text
file and the module get precompressed neighbours (NAME.br, NAME.gz) for a host that sends them
to browsers that take them (scripts/web_serve.py does); brotli is Debian's python3-brotli."""
import base64
import gzip
import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys

try:
    import brotli
except ImportError:
    sys.exit('web_site.py: the brotli module is missing (Debian package python3-brotli)')
try:
    from fontTools import subset as font_subset
except ImportError:
    sys.exit('web_site.py: fontTools is missing (Debian package python3-fonttools)')

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONT = pathlib.Path('/usr/share/fonts/woff/fantasque-sans/FantasqueSansMono-Bold.woff')
FONT_COPYRIGHT = pathlib.Path('/usr/share/doc/fonts-fantasque-sans/copyright')


# The page's own files that go out as they are, from web/site/ (the module's sources and its Node
# command are in web/module/); its style sheet and modules go inside index.html, and the worker's
# file is a bundle too (below).
SITE_FILES = ('index.html', 'manifest.webmanifest', 'sw.js')


# The page's modules, bundled into one script that goes inside index.html with the style sheet:
# on a slow line each file the page waits for costs a round trip (over half a second on a phone's
# 3G) before Решить takes a press, and a style sheet holds back the page's scripts until it has
# come. runtime.mjs, inside it, starts the solver's worker.
BUNDLED = ('app.mjs', 'runtime.mjs', 'engine.mjs', 'fields.mjs', 'table.mjs', 'dialogs.mjs', 'check.mjs', 'sheets.mjs',
           'storage.mjs')
# The worker's file: worker.mjs with the module's JavaScript API and the module's loader, for the
# same reason: each import would be a round trip more before the first answer.
WORKER_BUNDLED = ('worker.mjs', 'api.mjs', 'trivekta.mjs')

# An import of names ("{ a, b as c }", group 1) or of the default (group 2) from a module (group 3).
IMPORT = re.compile(r"^import (?:\{([^}]*)\}|([A-Za-z_$][\w$]*)) from '\./([\w.-]+\.mjs)';\n", re.M)
EXPORT = re.compile(r'^export (?:const|(?:async )?function|class) ([A-Za-z_$][\w$]*)', re.M)
DEFAULT_EXPORT = re.compile(r'^export default ([A-Za-z_$][\w$]*);\s*\Z', re.M)


def bundle(entry, folder=ROOT / 'web' / 'site', bundled=BUNDLED, paths=None):
    """The modules in one: each module but the entry inside a function of its own, which gives back
    its exports, after the modules it imports, in the order a browser runs them. Modules come from
    `folder`, or from `paths` ({name: file}) for those kept elsewhere. They import by name
    ("import { a, b as c } from './x.mjs'") or a default ("import x from './x.mjs'"), and export
    their declarations ("export function a"; a const, a function or class, whose binding never
    changes, so that the function may hand back its value) or, last of all, one name as the default
    ("export default x;", as the module's loader does). Anything else stops the build rather than
    be bundled wrong. The bundle goes to the folder that the modules are served from, so a name
    made relative to import.meta.url still names the same file."""
    paths = paths or {}
    order = []

    def source(name):
        return pathlib.Path(paths.get(name, folder / name)).read_text(encoding='utf-8')

    def visit(name, path):
        if name in path:
            sys.exit(f'web_site.py: {name} imports itself through {" -> ".join(path)}')
        if name in order:
            return
        for m in IMPORT.finditer(source(name)):
            if (imported := m.group(3)) in bundled:
                visit(imported, [*path, name])
        order.append(name)

    def holder(name):
        return 'bundled$' + name.removesuffix('.mjs').replace('-', '_').replace('.', '_')

    parts = [f'// The modules in one file ({", ".join(bundled)}), made by scripts/web_site.py.\n']
    visit(entry, [])
    for name in order:
        text = source(name)
        kept = []

        def own_import(m):
            names, default, module = m.groups()
            if module not in bundled:
                kept.append(m.group(0))
            elif default:
                kept.append(f'const {default} = {holder(module)}.default;\n')
            else:
                names = ', '.join(n.strip().replace(' as ', ': ') for n in names.split(','))
                kept.append(f'const {{ {names} }} = {holder(module)};\n')
            return ''

        body = IMPORT.sub(own_import, text)
        exports = EXPORT.findall(body)
        body = EXPORT.sub(lambda m: m.group(0).removeprefix('export '), body)
        default = DEFAULT_EXPORT.search(body)
        if default:
            exports.append(f'default: {default.group(1)}')
            body = body[:default.start()]
        if re.search(r'^\s*(import|export)\b', body, re.M):
            sys.exit(f'web_site.py: {name} has an import or export that the bundle cannot take')
        if name != entry and any(k.startswith('import') for k in kept):
            sys.exit(f'web_site.py: {name} imports a module outside the bundle; only {entry} may')
        if name == entry:
            parts.append(f'\n// ---- {name}\n' + ''.join(kept) + body)
        else:
            parts.append(f'\n// ---- {name}\nconst {holder(name)} = (() => {{\n' + ''.join(kept) + body
                         + f'return {{ {", ".join(exports)} }};\n}})();\n')
    return ''.join(parts)


def worker_bundle(loader):
    """The worker's file: worker.mjs with the module's API (web/module/api.mjs) and `loader`."""
    return bundle('worker.mjs', bundled=WORKER_BUNDLED,
                  paths={'api.mjs': ROOT / 'web' / 'module' / 'api.mjs', 'trivekta.mjs': loader})


# index.html asks for the solver's module early (runtime.mjs takes it from there). A site built
# without the module (the page's tests on the native tool) must not ask for it: a missing file's
# 404 is an error in the console.
MODULE_PRELOAD = re.compile(r'<!--[^>]*-->\n<link rel="preload" href="trivekta\.wasm"[^>]*>\n')


def without_module(index):
    index, found = MODULE_PRELOAD.subn('', index)
    if found != 1:
        sys.exit("web_site.py: index.html's early request for trivekta.wasm is not where it was looked for")
    return index


# Where index.html names its style sheet and its script; the site has them inline instead.
STYLE_LINK = '<link rel="stylesheet" href="style.css">\n'
SCRIPT_PRELOAD = '<link rel="modulepreload" href="app.mjs">\n'
SCRIPT_TAG = '<script type="module" src="app.mjs"></script>\n'
POLICY = re.compile(r'(<meta http-equiv="Content-Security-Policy" content=")([^"]*)(">)')


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode('utf-8')).digest()).decode() + "'"


def with_sources(policy, directive, sources):
    """The policy with sources added to one of its directives, which it must have."""
    parts = [part.strip() for part in policy.split(';')]
    named = [i for i, part in enumerate(parts) if part.split()[:1] == [directive]]
    if len(named) != 1:
        sys.exit(f'web_site.py: the page\'s policy has no single {directive}')
    parts[named[0]] += ' ' + ' '.join(sources)
    return '; '.join(parts)


def inline_page(index, style, script):
    """index.html with its style sheet and its (bundled) script inside, and the page's policy
    allowing exactly those two by their SHA-256 (no 'unsafe-inline'). Gives (page, policy)."""
    for text, closing in ((style, '</style'), (script, '</script')):
        if closing in text.lower() or '<!--' in text:
            sys.exit(f'web_site.py: the page\'s own text holds "{closing}" or "<!--", which would end it inside index.html')
    policy = POLICY.search(index)
    if policy is None:
        sys.exit('web_site.py: index.html has no Content-Security-Policy where it was looked for')
    allowed = with_sources(with_sources(policy.group(2), 'script-src', [csp_hash(script)]), 'style-src', [csp_hash(style)])
    page = index.replace(policy.group(0), policy.group(1) + allowed + policy.group(3), 1)
    for tag, inside in ((STYLE_LINK, f'<style>{style}</style>\n'), (SCRIPT_PRELOAD, ''),
                        (SCRIPT_TAG, f'<script type="module">{script}</script>\n')):
        if page.count(tag) != 1:
            sys.exit(f'web_site.py: index.html does not name {tag.strip()} once')
        page = page.replace(tag, inside, 1)
    return page, allowed


# Headers for every file of the site, written to _headers as static hosts read it (a path
# pattern, then its headers indented); scripts/web_serve.py sends them. Framing is refused here, as
# a page's own policy cannot.
HOST_HEADERS = {
    'X-Content-Type-Options': 'nosniff',
    'Referrer-Policy': 'no-referrer',
    'Cross-Origin-Resource-Policy': 'same-origin',
}


# The page's answer names the solver's module too (as the page does in its head): the browser asks
# for it on the answer's headers, before it has read the page.
MODULE_LINK = '<trivekta.wasm>; rel=preload; as=fetch; type="application/wasm"; crossorigin'


def host_headers(policy, module=True):
    every = {'Content-Security-Policy': policy + "; frame-ancestors 'none'", **HOST_HEADERS}
    blocks = [('/*', every)]
    if module:
        blocks += [(page, {'Link': MODULE_LINK}) for page in ('/', '/index.html')]
    return ''.join(path + '\n' + ''.join(f'  {name}: {value}\n' for name, value in headers.items())
                   for path, headers in blocks)


def js_without_comments(script):
    """The module's text without its comments (scripts/without_comments.js, on Node with Debian's
    node-acorn); a text that does not parse stops the build."""
    env = {**os.environ, 'NODE_PATH': os.pathsep.join(filter(None, [os.environ.get('NODE_PATH'), '/usr/share/nodejs']))}
    try:
        run = subprocess.run(['node', str(ROOT / 'scripts' / 'without_comments.js')], input=script, capture_output=True,
                             text=True, env=env, check=False)
    except FileNotFoundError:
        sys.exit('web_site.py: node is missing (Debian package nodejs)')
    if run.returncode != 0:
        sys.exit(f'web_site.py: the page\'s script could not be read for its comments (node-acorn?):\n{run.stderr}')
    return run.stdout


def css_without_comments(style):
    """The style sheet without its comments ("/* … */" outside its strings); a comment alone on its
    line goes with the line's end."""
    out = []
    i = 0
    while i < len(style):
        if style[i] in '"\'':
            j = i + 1
            while j < len(style) and style[j] != style[i]:
                j += 2 if style[j] == '\\' else 1
            out.append(style[i:j + 1])
            i = j + 1
        elif style.startswith('/*', i):
            j = style.find('*/', i + 2)
            if j < 0:
                sys.exit('web_site.py: the style sheet has a comment that does not end')
            i = j + 2
            if style.startswith('\n', i) and (not out or out[-1].endswith('\n')):
                i += 1
        else:
            out.append(style[i])
            i += 1
    return ''.join(out)


def cmake_default(name):
    text = (ROOT / 'CMakeLists.txt').read_text(encoding='utf-8')
    m = re.search(r'set\(' + name + r' "([^"]*)" CACHE', text)
    if not m:
        sys.exit(f'web_site.py: no default for {name} in CMakeLists.txt')
    return m.group(1)


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / 'build-web' / 'site'
    module_dir = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / 'build-web'
    if out.exists():
        shutil.rmtree(out)
    (out / 'fonts').mkdir(parents=True)
    for name in SITE_FILES:
        shutil.copy2(ROOT / 'web' / 'site' / name, out / name)
    for name in ('brace.jpg', 'logo.png', 'icon.svg', 'icon.png'):
        shutil.copy2(ROOT / 'resources' / name, out / name)
    if not FONT.exists():
        sys.exit(f'web_site.py: {FONT} is missing (Debian package fonts-fantasque-sans)')
    answer_face(FONT, out / 'fonts' / 'FantasqueSansMono-Bold.woff2')
    # The font's licence (SIL OFL 1.1) travels with it.
    shutil.copy2(FONT_COPYRIGHT, out / 'fonts' / 'FantasqueSansMono-COPYRIGHT.txt')
    # The module as linked for a page (page/, without the Node command's file system) in its two
    # parts; its loader goes inside the worker's file. A site without the module has no worker of
    # its own: the page's tests on the native tool get the test server's.
    page_module = module_dir / 'page'
    if (page_module / 'trivekta.mjs').exists():
        for name in ('trivekta.wasm', 'trivekta.deferred.wasm'):
            shutil.copy2(page_module / name, out / name)
        (out / 'worker.mjs').write_text(js_without_comments(worker_bundle(page_module / 'trivekta.mjs')), encoding='utf-8')

    settings = {
        '@MAKER_URL@': cmake_default('TRIVEKTA_MAKER_URL'),
        '@MAKER_MARK@': cmake_default('TRIVEKTA_MAKER_MARK'),
        '@CREDIT@': cmake_default('TRIVEKTA_CREDIT'),
    }
    index = (out / 'index.html').read_text(encoding='utf-8')
    module = (out / 'trivekta.wasm').exists()
    if not module:
        index = without_module(index)
    for key, value in settings.items():
        index = index.replace(key, value.replace('&', '&amp;').replace('<', '&lt;').replace('"', '&quot;'))
    # What goes inside the page goes without its comments: they are a quarter of its bytes on the line,
    # which the solver's module shares with it. The files in web/site/ keep them.
    index, policy = inline_page(index, css_without_comments((ROOT / 'web' / 'site' / 'style.css').read_text(encoding='utf-8')),
                                js_without_comments(bundle('app.mjs')))
    (out / 'index.html').write_text(index, encoding='utf-8')
    (out / '_headers').write_text(host_headers(policy, module), encoding='utf-8')

    # The service worker gets each file's SHA-256 (it keeps a file only when its bytes are this
    # build's) and a version made from them all.
    files = sorted(p.relative_to(out).as_posix() for p in out.rglob('*') if p.is_file() and p.name not in ('sw.js', '_headers'))
    digests = {name: hashlib.sha256((out / name).read_bytes()).hexdigest() for name in files}
    version = hashlib.sha256(''.join(f'{name}\0{digests[name]}\0' for name in files).encode()).hexdigest()[:16]
    precache = {'./': digests['index.html']}
    precache.update({name: digests[name] for name in files if not name.endswith('COPYRIGHT.txt')})
    sw = (out / 'sw.js').read_text(encoding='utf-8')
    sw = sw.replace("'@VERSION@'", json.dumps(version)).replace('@FILES@', json.dumps(precache, indent=0))
    (out / 'sw.js').write_text(sw, encoding='utf-8')
    precompress(out)
    print(out)


# The letters the answer's face is kept for: Latin with its Western European letters, Cyrillic,
# the general punctuation and the minus sign. The answer lines are "x1= 0,2266" and the like; a
# letter beyond these would come from the next face of the list.
ANSWER_FACE_LETTERS = [*range(0x20, 0x7F), *range(0xA0, 0x100), *range(0x400, 0x500), *range(0x2000, 0x2070), 0x2212]


def answer_face(source, target):
    """The answer's face as WOFF2 with the letters above alone: about a third of the WOFF's bytes,
    which a first visit fetches for the offline copy. The SIL OFL 1.1 allows the change and
    travels with the file."""
    options = font_subset.Options()
    options.flavor = 'woff2'
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.drop_tables = [*options.drop_tables, 'FFTM']  # FontForge's time stamps
    font = font_subset.load_font(str(source), options)
    subsetter = font_subset.Subsetter(options)
    subsetter.populate(unicodes=ANSWER_FACE_LETTERS)
    subsetter.subset(font)
    font_subset.save_font(font, str(target), options)


# What is worth compressing: text and the module (pictures and the font are compressed already).
COMPRESSIBLE = ('.html', '.css', '.mjs', '.js', '.wasm', '.webmanifest', '.svg', '.txt')


def precompress(out):
    """NAME.br and NAME.gz beside each compressible file, where they are smaller. The same bytes on
    every build: the gzip header carries no time nor name."""
    for path in sorted(out.rglob('*')):
        if not path.is_file() or path.suffix not in COMPRESSIBLE:
            continue
        data = path.read_bytes()
        for suffix, packed in (('.br', brotli.compress(data, quality=11)),
                               ('.gz', gzip.compress(data, compresslevel=9, mtime=0))):
            if len(packed) < len(data):
                path.with_name(path.name + suffix).write_bytes(packed)


if __name__ == '__main__':
    main()
